# SPDX-License-Identifier: GPL-3.0-or-later
"""The built browser starts on the last address and saves it again when its
window is closed."""
import subprocess
import sys
import tempfile
import unittest

from veloxa_e2e import (close_window, find_window, last_address_file, Program, VeloxaTest, wait_for, window_title)

PAGE = """<html><head><title>Start page</title></head>
<body onload="fetch('/loaded')"><a href="/other.html">other</a></body></html>"""


class StartupTest(VeloxaTest):
    def setUp(self):
        self.server = self.serve({"/start.html": PAGE, "/loaded": "", "/other.html": "<p>other</p>"})

    def test_starts_on_the_last_address_and_saves_it_on_close(self):
        address = self.server.url("/start.html")
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        last.write_bytes(address.encode() + b"\r\n")

        veloxa = self.start_veloxa()
        window = wait_for(lambda: find_window("[Veloxa 5.0] - "), what="the main window")[0]
        self.assertTrue(window_title(window).startswith("[Veloxa 5.0] - "))
        wait_for(lambda: "/loaded" in self.server.log, what="the page's onload request")
        self.assertEqual(self.server.log[0], "/start.html")

        last.write_bytes(b"stale\r\n")
        close_window(window)
        self.assertEqual(veloxa.wait(timeout=30), 0)
        self.assertEqual(last.read_bytes(), address.encode() + b"\r\n")

    def test_a_page_address_too_large_for_a_caption_neither_ends_nor_blocks_the_program(self):
        # A page without a title that grows its address with pushState, and
        # at the next start a last-address file far over the state files'
        # bound: the program keeps running, says which file it refused, and
        # closes normally.
        grow = """<html><body onload="history.pushState(null, '', '?' + 'q'.repeat(17 * 1024 * 1024));
                  fetch('/grown')">no title</body></html>"""
        self.server.pages["/grow.html"] = grow
        self.server.pages["/grown"] = ""
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        last.write_bytes(self.server.url("/grow.html").encode() + b"\r\n")
        veloxa = self.start_veloxa()
        window = wait_for(lambda: find_window("[Veloxa 5.0] - "), what="the main window")[0]
        wait_for(lambda: "/grown" in self.server.log, what="the page's grown address")
        wait_for(lambda: "qqqq" in window_title(window), what="the grown address in the caption")
        self.assertLess(len(window_title(window)), 4096)
        close_window(window)
        self.assertEqual(veloxa.wait(timeout=30), 0)
        # The grown address is longer than any the program keeps.
        self.assertEqual(last.read_bytes(), self.server.url("/grow.html").encode() + b"\r\n")

        last.write_bytes(b"http://x/?" + b"q" * (17 * 1024 * 1024) + b"\r\n")
        with tempfile.TemporaryFile() as errors:
            veloxa = self.start_veloxa(stderr=errors)
            window = wait_for(lambda: find_window("[Veloxa 5.0] - "), what="the main window")[0]
            close_window(window)
            self.assertEqual(veloxa.wait(timeout=30), 0)
            errors.seek(0)
            self.assertIn(b"Cannot read \"" + bytes(last) + b"\": it is larger than", errors.read())

    def test_extra_arguments_are_refused(self):
        for option in ("--help", "--version", "--set-sign-in-password"):
            with self.subTest(option=option):
                result = subprocess.run([self.binary, option, "extra"], capture_output=True, timeout=30)
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"takes no arguments, not extra", result.stderr)
                self.assertEqual(result.stdout, b"")

    def test_hardware_acceleration_is_chosen_on_the_command_line(self):
        for value in ("bogus", "", "Always", "always extra"):
            with self.subTest(value=value):
                result = subprocess.run([self.binary, "--hardware-acceleration=" + value], capture_output=True,
                                        timeout=30)
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"give never, on-demand or always", result.stderr)
                self.assertEqual(result.stdout, b"")
        address = self.server.url("/start.html")
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        for value in ("never", "on-demand", "always"):
            with self.subTest(value=value):
                last.write_bytes(address.encode() + b"\r\n")
                self.server.log.clear()
                veloxa = Program([self.binary, "--hardware-acceleration=" + value])
                self.addCleanup(veloxa.wait)
                self.addCleanup(veloxa.kill)
                window = wait_for(lambda: find_window("[Veloxa 5.0] - Start page"), what="the page's caption")[0]
                wait_for(lambda: "/loaded" in self.server.log, what="the page's onload request")
                close_window(window)
                self.assertEqual(veloxa.wait(timeout=30), 0)


if __name__ == "__main__":
    StartupTest.binary = sys.argv.pop(1)
    unittest.main()
