# SPDX-License-Identifier: GPL-3.0-or-later
"""A page's print request opens the print dialog for the user's click, and
the main window still closes while the dialog is open."""
import subprocess
import sys
import unittest

from veloxa_e2e import (close_window, find_window, geometry, last_address_file, VeloxaTest, wait_for, window_title,
                        write_last_address)

# The whole page is one button that prints; the page also tries to print by
# itself, every 200 ms, and counts its tries in its title.
PAGE = """<html><head><title>tries 0</title></head><body style="margin: 0">
<button onclick="print()" style="width: 100vw; height: 100vh">Print</button>
<script>var tries = 0; setInterval(function() { print(); document.title = 'tries ' + ++tries; }, 200);</script>
</body></html>"""


class PagePrintTest(VeloxaTest):
    def setUp(self):
        self.start_window_manager()
        self.server = self.serve({"/print.html": PAGE})

    def tries(self, window):
        title = window_title(window)
        prefix = "[Veloxa 5.0] - tries "
        return int(title[len(prefix):]) if title.startswith(prefix) else -1

    def test_the_main_window_closes_while_the_print_dialog_of_a_click_is_open(self):
        address = self.server.url("/print.html")
        write_last_address(address)
        veloxa = self.start_veloxa()
        window = wait_for(lambda: find_window("[Veloxa 5.0] - tries "), what="the main window")[0]
        wait_for(lambda: self.tries(window) >= 10, what="the page's tries to print")
        self.assertEqual(find_window("Print"), [])

        x, y, width, height = geometry(window)
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"], check=True)
        dialog = wait_for(lambda: find_window("Print"), what="the print dialog")[0]
        self.assertNotEqual(dialog, window)

        last = last_address_file()
        last.write_bytes(b"stale\r\n")
        close_window(window)
        self.assertEqual(veloxa.wait(timeout=30), 0)
        self.assertEqual(last.read_bytes(), address.encode() + b"\r\n")


if __name__ == "__main__":
    PagePrintTest.binary = sys.argv.pop(1)
    unittest.main()
