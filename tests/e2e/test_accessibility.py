# SPDX-License-Identifier: GPL-3.0-or-later
"""Assistive tools find every control and menu item of the main window under
its caption, with its enabled, checked and visible states; the whole tree
reads without a critical, also after windows with page controls have been
closed: the maker-site and the file utilities windows with their close
boxes, the print dialog with its Cancel."""
import subprocess
import sys
import tempfile
import unittest

from veloxa_e2e import (accessible_app, choose_menu, click_accessible, close_window, find_accessible, find_window,
                        has_state, last_address_file, read_whole_tree, screen_center, VeloxaTest, wait_for)

BUTTONS = [("push button", "Back"), ("push button", "Forward"), ("push button", "Stop"),
           ("push button", "Refresh"), ("push button", "Home"), ("push button", "Go!"),
           ("toggle button", "Reload")]

# (role, caption, parent menu, enabled)
MENU_ITEMS = [
    ("menu", "File", None, True), ("menu item", "Notepad", "File", True), ("menu item", "Go URL", "File", True),
    ("menu item", "Print", "File", True), ("menu item", "Exit", "File", True),
    ("menu", "Actions", None, True), ("menu item", "Back", "Actions", True),
    ("menu item", "Forward", "Actions", True), ("menu item", "Stop", "Actions", True),
    ("menu item", "Refresh", "Actions", True), ("menu item", "Home", "Actions", True),
    ("menu", "Search", None, True), ("menu item", "Altavista", "Search", True),
    ("menu item", "AOL Netfind", "Search", True), ("menu item", "WebCrawler", "Search", True),
    ("menu item", "Yahoo!", "Search", True),
    ("menu", "Preferences", None, True), ("menu", "Toolbars", "Preferences", True),
    ("check menu item", "Standard", "Toolbars", True), ("menu", "Hide", "Preferences", True),
    ("menu item", "Address Bar", "Hide", True), ("menu item", "Toolbar", "Hide", True),
    ("menu item", "Status Bar", "Hide", True), ("menu", "Show", "Preferences", True),
    ("menu item", "Address Bar", "Show", False), ("menu item", "Toolbar", "Show", False),
    ("menu item", "Status Bar", "Show", False), ("check menu item", "Full Screen", "Preferences", True),
    ("menu item", "Internet Options", "Preferences", True),
    ("menu", "Help", None, True), ("menu item", "Using Veloxa", "Help", True),
    ("menu item", "About...", "Help", True),
    ("menu item", "Corvane Website", "Links", True), ("menu item", "Brightfen", "Links", True),
]


class AccessibilityTest(VeloxaTest):
    def test_controls_and_menus_carry_their_captions_and_states(self):
        veloxa = self.start_veloxa()
        wait_for(lambda: find_window("[Veloxa 5.0] - "), what="the main window")
        app = accessible_app()
        wait_for(lambda: find_accessible(app, "push button", "Back"), what="the toolbar")
        for role, name in BUTTONS:
            with self.subTest(button=name):
                node = find_accessible(app, role, name)
                self.assertIsNotNone(node)
                self.assertTrue(has_state(node, "STATE_ENABLED"))
                self.assertTrue(has_state(node, "STATE_VISIBLE"))
        self.assertFalse(has_state(find_accessible(app, "toggle button", "Reload"), "STATE_PRESSED"))
        for role, name, parent, enabled in MENU_ITEMS:
            with self.subTest(item=name, menu=parent):
                node = find_accessible(app, role, name, parent)
                self.assertIsNotNone(node)
                self.assertEqual(has_state(node, "STATE_ENABLED"), enabled)
        # Standard is checked, since the standard buttons are shown.
        standard = find_accessible(app, "check menu item", "Standard")
        wait_for(lambda: has_state(standard, "STATE_CHECKED"), timeout=5, what="Standard checked")
        self.assertFalse(has_state(find_accessible(app, "check menu item", "Full Screen"), "STATE_CHECKED"))
        links = find_accessible(app, "menu", "Links")
        self.assertIsNotNone(links)
        self.assertFalse(has_state(links, "STATE_VISIBLE"))
        self.assertTrue(has_state(find_accessible(app, "menu", "Help"), "STATE_VISIBLE"))

    def test_the_whole_tree_reads_after_windows_with_page_controls_are_closed(self):
        server = self.serve({"/start.html": "<html><head><title>Start</title></head><body>start</body></html>"})
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        last.write_bytes(server.url("/start.html").encode() + b"\r\n")
        errors = tempfile.TemporaryFile()
        self.addCleanup(errors.close)
        # The program inherits G_DEBUG=fatal-criticals: the first critical
        # ends it.
        veloxa = self.start_veloxa(stderr=errors)
        wait_for(lambda: find_window("[Veloxa 5.0] - Start"), what="the start page")
        app = accessible_app()
        address = wait_for(lambda: find_accessible(app, "text", "Address"), what="the address box")

        def type_keyword(text):
            x, y = screen_center(address)
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
            subprocess.run(["xdotool", "key", "--delay", "30", "ctrl+a", "BackSpace"], check=True)
            subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)

        def open_the_notepad():
            choose_menu(app, "File", "Notepad")
            wait_for(lambda: find_window("Notepad"), what="the notepad")

        def click_print():
            button = wait_for(lambda: find_accessible(app, "push button", "Print"), what="the notepad's Print")
            x, y = screen_center(button)
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

        def close_box(window):
            close_window(window)

        def cancel(window):
            click_accessible(wait_for(lambda: find_accessible(app, "push button", "Cancel"), what="Cancel"))

        # The keyword windows with their page tabs, and the notepad's print
        # dialog with its own: what comes first, what opens the window, what
        # closes it.
        cases = ((None, lambda: type_keyword("Corvane"), "Corvane", "Sign In", close_box),
                 (None, lambda: type_keyword("Utilities"), "File Utilities", "Copy File", close_box),
                 (open_the_notepad, click_print, "Print", "Page Setup", cancel))
        for prepare, open_window, title, tab, close in cases:
            with self.subTest(window=title):
                if prepare:
                    prepare()
                before = read_whole_tree(app)
                open_window()
                window = wait_for(lambda: find_window(title), what=title)[0]
                wait_for(lambda: find_accessible(app, "page tab", tab), what="its page tabs")
                self.assertGreater(read_whole_tree(app), before)
                close(window)
                wait_for(lambda: not find_window(title), what=f"{title} closed")
                # Twice: what the first read leaves behind, the second finds.
                for _ in range(2):
                    read = read_whole_tree(app)
                    self.assertIsNone(veloxa.poll(), "the program ended")
                    self.assertEqual(read, before)
        errors.seek(0)
        self.assertNotIn(b"CRITICAL", errors.read())


if __name__ == "__main__":
    AccessibilityTest.binary = sys.argv.pop(1)
    unittest.main()
