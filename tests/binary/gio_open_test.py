# SPDX-License-Identifier: GPL-3.0-or-later
"""Veloxa set as the desktop's default browser with the installed desktop
entry (xdg-settings, as the README says), then a link opened through the
desktop (`gio open http://...`): the page opens in Veloxa's main window.
Usage: gio_open_test.py CMAKE BUILD_DIR"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "e2e"))
from installed import APP_ID, install  # noqa: E402
from veloxa_e2e import PageServer, find_window, last_address_file, wait_for, window_title  # noqa: E402


class GioOpenTest(unittest.TestCase):
    cmake = build_dir = None

    def setUp(self):
        prefix = install(self.cmake, self.build_dir)
        # The installed prefix is where the desktop looks for programs and
        # their entries, as /usr is after installing the package.
        self.desktop = {**os.environ, "PATH": f"{prefix / 'bin'}:{os.environ['PATH']}",
                        "XDG_DATA_DIRS": f"{prefix / 'share'}:/usr/share"}
        self.server = PageServer({"/linked.html": "<html><head><title>Linked page</title></head><body>x</body></html>",
                                  "/start.html": "<html><head><title>Start</title></head><body>start</body></html>"})
        self.addCleanup(self.server.close)
        last_address_file().parent.mkdir(parents=True, exist_ok=True)
        last_address_file().write_bytes(self.server.url("/start.html").encode() + b"\r\n")

    def xdg_settings(self, *arguments):
        return subprocess.run(["xdg-settings", *arguments], env=self.desktop, capture_output=True, text=True)

    def test_a_link_opened_through_the_desktop_opens_in_veloxa(self):
        chosen = self.xdg_settings("set", "default-web-browser", f"{APP_ID}.desktop")
        self.assertEqual(chosen.returncode, 0, chosen.stderr)
        self.assertEqual(self.xdg_settings("get", "default-web-browser").stdout.strip(), f"{APP_ID}.desktop")
        # The browser gio starts inherits its output: a pipe would stay
        # open as long as the browser runs.
        with tempfile.TemporaryFile("w+") as errors:
            opened = subprocess.run(["gio", "open", self.server.url("/linked.html")], env=self.desktop,
                                    stdout=subprocess.DEVNULL, stderr=errors)
            errors.seek(0)
            self.assertEqual(opened.returncode, 0, errors.read())
        main = wait_for(lambda: find_window("[Veloxa 5.0] - "), what="Veloxa's main window")[0]
        self.addCleanup(self.end_veloxa, main)
        wait_for(lambda: "/linked.html" in self.server.log, what="the linked page's load")
        wait_for(lambda: window_title(main) == "[Veloxa 5.0] - Linked page", what="the linked page in the caption")
        self.assertNotIn("/start.html", self.server.log)

    def end_veloxa(self, window):
        pid = subprocess.run(["xprop", "-id", str(window), "_NET_WM_PID"], capture_output=True, text=True).stdout
        os.kill(int(pid.split("=", 1)[1]), 9)


if __name__ == "__main__":
    GioOpenTest.cmake, GioOpenTest.build_dir = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
