# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as the desktop starts it: with an address or a file, once
per user (a later start hands its address to the running window, or brings
that to the front, and ends), ended by the session's signals with the last
address saved, and without an X display with a message that says so."""
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import unittest

from session_manager import SessionManager
from veloxa_e2e import (active_window, close_window, find_window, last_address_file, pause, VeloxaTest, wait_for,
                        window_pid, window_title)

CAPTION = "[Veloxa 5.0] - "


def page(title, onload=""):
    return f"<html><head><title>{title}</title></head><body onload=\"{onload}\">{title}</body></html>"


class DesktopTest(VeloxaTest):
    def setUp(self):
        self.server = self.serve({"/first.html": page("First page"), "/second.html": page("Second page"),
                                  "/moving.html": page("Moving page", "location.replace('/moved.html')"),
                                  "/moved.html": page("Moved page")})
        self.folder = pathlib.Path(tempfile.mkdtemp(dir=os.environ["TMPDIR"]))

    def main_window(self, veloxa, title):
        """The program's main window, once its caption shows the page title."""
        return wait_for(lambda: [w for w in find_window(CAPTION + title) if window_pid(w) == veloxa.pid],
                        what=f"the main window on {title}")[0]

    def close_and_read_last_address(self, veloxa, window):
        close_window(window)
        self.assertEqual(veloxa.wait(timeout=30), 0)
        return last_address_file().read_bytes()

    def test_a_later_start_opens_its_address_in_the_running_window_and_ends(self):
        veloxa = self.start_veloxa(self.server.url("/first.html"))
        window = self.main_window(veloxa, "First page")

        later = subprocess.run([self.binary, self.server.url("/second.html")], capture_output=True, timeout=60)
        self.assertEqual((later.returncode, later.stderr), (0, b""))
        self.assertIn("/second.html", self.server.log)
        wait_for(lambda: window_title(window) == CAPTION + "Second page", what="the second page in the window")
        self.assertEqual(find_window(CAPTION), [window])
        self.assertIsNone(veloxa.poll())

        self.assertEqual(self.close_and_read_last_address(veloxa, window),
                         self.server.url("/second.html").encode() + b"\r\n")

    def test_files_named_on_the_command_line_open_as_file_addresses(self):
        # A path is the caller's, relative to its folder: also a later
        # start's, from a folder of its own.
        (self.folder / "plain.html").write_text(page("Plain file"))
        (self.folder / "later").mkdir()
        (self.folder / "later" / "-odd.html").write_text(page("Odd file"))
        veloxa = self.start_veloxa("plain.html", cwd=self.folder)
        window = self.main_window(veloxa, "Plain file")

        later = subprocess.run([self.binary, "--", "-odd.html"], cwd=self.folder / "later", capture_output=True,
                               timeout=60)
        self.assertEqual((later.returncode, later.stderr), (0, b""))
        wait_for(lambda: window_title(window) == CAPTION + "Odd file", what="the odd file in the window")

        self.assertEqual(self.close_and_read_last_address(veloxa, window),
                         (self.folder / "later" / "-odd.html").as_uri().encode() + b"\r\n")

    def test_addresses_the_program_does_not_open_are_refused_with_the_reason(self):
        cases = [(["--frobnicate"], b"unknown option --frobnicate"),
                 (["http://a.example/", "http://b.example/"], b"takes one address, not also http://b.example/"),
                 (["javascript:alert(1)"], b"would run script in a page"),
                 (["--hardware-acceleration", "on-demand"], b"--hardware-acceleration=never, on-demand or always")]
        for arguments, reason in cases:
            with self.subTest(arguments=arguments):
                refused = subprocess.run([self.binary, *arguments], capture_output=True, timeout=60)
                self.assertEqual(refused.returncode, 2)
                self.assertIn(reason, refused.stderr)
                self.assertEqual(len(refused.stderr.splitlines()), 1)
        # The running program is asked the same, and the page it shows stays.
        veloxa = self.start_veloxa(self.server.url("/first.html"))
        window = self.main_window(veloxa, "First page")
        refused = subprocess.run([self.binary, "javascript:location='/second.html'"], capture_output=True, timeout=60)
        self.assertEqual(refused.returncode, 2)
        pause(1)
        self.assertNotIn("/second.html", self.server.log)
        self.assertEqual(self.close_and_read_last_address(veloxa, window),
                         self.server.url("/first.html").encode() + b"\r\n")

    def test_the_session_s_signals_save_the_page_shown_and_end_the_program(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                last = last_address_file()
                last.parent.mkdir(parents=True, exist_ok=True)
                last.write_bytes(self.server.url("/moving.html").encode() + b"\r\n")
                # The program inherits an ignored signal as ignored (a shell
                # starts its background jobs so), one the test catches as not.
                previous = signal.signal(sig, lambda *_: None)
                try:
                    veloxa = self.start_veloxa()
                finally:
                    signal.signal(sig, previous)
                self.main_window(veloxa, "Moved page")
                veloxa.send_signal(sig)
                self.assertEqual(veloxa.wait(timeout=30), 0)
                self.assertEqual(last.read_bytes(), self.server.url("/moved.html").encode() + b"\r\n")

    def test_without_a_session_bus_it_still_starts_on_its_address(self):
        environment = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + str(self.folder / "no-bus"))
        with tempfile.TemporaryFile() as errors:
            veloxa = self.start_veloxa(self.server.url("/first.html"), env=environment, stderr=errors)
            window = self.main_window(veloxa, "First page")
            self.assertEqual(self.close_and_read_last_address(veloxa, window),
                             self.server.url("/first.html").encode() + b"\r\n")
            errors.seek(0)
            self.assertNotIn(b"CRITICAL", errors.read())

    def test_without_an_x_display_it_says_that_it_needs_x11(self):
        for wayland in ({}, {"WAYLAND_DISPLAY": "wayland-0"}):
            with self.subTest(wayland=wayland):
                environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
                environment.pop("GDK_BACKEND")
                started = subprocess.run([self.binary], env=environment | wayland, capture_output=True, timeout=60)
                self.assertNotEqual(started.returncode, 0)
                self.assertEqual(started.stdout, b"")
                self.assertEqual(len(started.stderr.splitlines()), 1, started.stderr)
                self.assertIn(b"Veloxa needs X11 or XWayland", started.stderr)

    def test_gtk_s_display_option_names_the_display_with_an_address_after_it(self):
        environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
        veloxa = self.start_veloxa("--display", os.environ["DISPLAY"], self.server.url("/first.html"), env=environment)
        window = self.main_window(veloxa, "First page")
        self.assertEqual(self.close_and_read_last_address(veloxa, window),
                         self.server.url("/first.html").encode() + b"\r\n")

    def test_help_names_every_file_the_program_has_made_and_the_cache_is_tagged(self):
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        last.write_bytes(self.server.url("/first.html").encode() + b"\r\n")
        veloxa = self.start_veloxa()
        self.close_and_read_last_address(veloxa, self.main_window(veloxa, "First page"))

        shown = subprocess.run([self.binary, "--help"], capture_output=True, text=True, timeout=60, check=True).stdout
        named = [pathlib.Path(line.strip()) for line in shown.splitlines() if line.startswith("  /")]
        homes = [pathlib.Path(os.environ[name]) for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME")]
        # The cache folder also holds what the graphics libraries keep there.
        cache_home = pathlib.Path(os.environ["XDG_CACHE_HOME"])
        for path in named:
            self.assertTrue(any(path.is_relative_to(home) for home in homes + [cache_home]), path)
        # The test's own GTK settings are not the program's.
        made = [path for home in homes for path in home.rglob("*")
                if path.is_file() and not path.is_relative_to(homes[1] / "gtk-3.0")]
        self.assertTrue(made)
        for path in made:
            self.assertTrue(any(path.is_relative_to(name) for name in named), f"{path} is not in --help")

        cache = next(path for path in named if path.name == "Temporary Internet Files")
        self.assertTrue((cache / "CACHEDIR.TAG").read_bytes().startswith(
            b"Signature: 8a477f597d28d172789f06886806bc55"))


class SessionEndTest(VeloxaTest):
    """With a session manager on the bus, which the program registers with."""

    def test_the_session_s_end_saves_the_page_shown_and_ends_the_program(self):
        server = self.serve({"/moving.html": page("Moving page", "location.replace('/moved.html')"),
                             "/moved.html": page("Moved page")})
        session = SessionManager()
        self.addCleanup(session.close)
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        last.write_bytes(server.url("/moving.html").encode() + b"\r\n")
        veloxa = self.start_veloxa()
        wait_for(lambda: find_window(CAPTION + "Moved page"), what="the moved page")
        self.assertIn("org.veloxa.Veloxa", session.registered)

        session.query_end_session()
        wait_for(lambda: "org.veloxa.Veloxa" in session.responses, what="the program's answer")
        self.assertIs(session.responses["org.veloxa.Veloxa"], True)
        self.assertEqual(last.read_bytes(), server.url("/moved.html").encode() + b"\r\n")
        session.end_session()
        self.assertEqual(veloxa.wait(timeout=30), 0)


class RaiseTest(VeloxaTest):
    """Under a window manager, which decides what comes to the front."""

    def test_a_later_start_without_address_brings_the_running_window_to_the_front(self):
        self.start_window_manager()
        veloxa = self.start_veloxa()
        window = wait_for(lambda: [w for w in find_window(CAPTION) if window_pid(w) == veloxa.pid],
                          what="the main window")[0]
        wait_for(lambda: active_window() == window, what="the main window active")
        subprocess.run(["xdotool", "windowminimize", "--sync", str(window)], check=True)
        self.assertNotEqual(active_window(), window)

        later = subprocess.run([self.binary], capture_output=True, timeout=60)
        self.assertEqual((later.returncode, later.stderr), (0, b""))
        wait_for(lambda: active_window() == window, what="the main window back in front")
        self.assertEqual(find_window(CAPTION), [window])


if __name__ == "__main__":
    DesktopTest.binary = SessionEndTest.binary = RaiseTest.binary = sys.argv.pop(1)
    unittest.main()
