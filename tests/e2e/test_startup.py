"""The built browser starts on the last address and saves it again when its
window is closed."""
import sys
import unittest

from veloxa_e2e import (PageServer, close_window, find_window, last_address_file, start_veloxa,
                        wait_for, window_title)

PAGE = """<html><head><title>Start page</title></head>
<body onload="fetch('/loaded')"><a href="/other.html">other</a></body></html>"""


class StartupTest(unittest.TestCase):
    binary = None

    def setUp(self):
        self.server = PageServer({"/start.html": PAGE, "/loaded": "", "/other.html": "<p>other</p>"})
        self.addCleanup(self.server.close)

    def test_starts_on_the_last_address_and_saves_it_on_close(self):
        address = self.server.url("/start.html")
        last = last_address_file()
        last.parent.mkdir(parents=True, exist_ok=True)
        last.write_bytes(address.encode() + b"\r\n")

        veloxa = start_veloxa(self.binary)
        self.addCleanup(veloxa.kill)
        window = wait_for(lambda: find_window("[Veloxa 5.0] - "), what="the main window")[0]
        self.assertTrue(window_title(window).startswith("[Veloxa 5.0] - "))
        wait_for(lambda: "/loaded" in self.server.log, what="the page's onload request")
        self.assertEqual(self.server.log[0], "/start.html")

        last.write_bytes(b"stale\r\n")
        close_window(window)
        self.assertEqual(veloxa.wait(timeout=30), 0)
        self.assertEqual(last.read_bytes(), address.encode() + b"\r\n")


if __name__ == "__main__":
    StartupTest.binary = sys.argv.pop(1)
    unittest.main()
