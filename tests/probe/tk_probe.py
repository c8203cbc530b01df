#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A peer of the keystroke tests and benchmark written with Tk: a text
window titled by the first argument that appends every key press it
receives to the file named by the second, in key_probe's format (key name,
modifiers, text, separated by tabs). Tk does not answer _NET_WM_PING, so a
sender cannot learn from it when it has taken the keys. Once the window is
shown and takes keys, the file named by the second argument and ".ready"
appears."""
import sys
import tkinter

MODIFIERS = ((0x1, "shift"), (0x2, "lock"), (0x4, "ctrl"), (0x8, "alt"), (0x40, "super"))


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} TITLE LOG")
    title, log_path = sys.argv[1:]
    log = open(log_path, "a", encoding="utf-8")
    root = tkinter.Tk()
    root.title(title)
    text = tkinter.Text(root, width=60, height=12)
    text.pack()
    text.focus_set()

    def record(event):
        mods = ",".join(name for mask, name in MODIFIERS if event.state & mask)
        char = event.char if event.char.isprintable() else ""
        log.write(f"{event.keysym}\t{mods}\t{char}\n")
        # Flushed per key: a test reads the file while keys still arrive.
        log.flush()

    text.bind("<KeyPress>", record, add="+")
    root.wait_visibility()
    root.update()
    open(log_path + ".ready", "w").close()
    root.mainloop()


if __name__ == "__main__":
    main()
