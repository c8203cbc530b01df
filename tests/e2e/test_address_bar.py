# SPDX-License-Identifier: GPL-3.0-or-later
"""Typing an address and pressing Enter loads it; the Preferences menu's
states follow the bars as assistive tools read them."""
import subprocess
import sys
import unittest

from veloxa_e2e import (accessible_app, choose_menu, find_accessible, has_state, screen_center, VeloxaTest, wait_for,
                        window_title, write_last_address)


class AddressBarTest(VeloxaTest):
    def setUp(self):
        self.server = self.serve({
            "/blank.html": "<html><body>blank</body></html>",
            "/typed.html": "<html><head><title>Typed page</title></head><body>typed</body></html>",
        })
        write_last_address(self.server.url("/blank.html"))
        self.veloxa = self.start_veloxa()
        self.window = self.main_window_of(self.veloxa)
        self.app = accessible_app()

    def test_typed_address_and_enter_load_the_page_and_its_title(self):
        address_box = wait_for(lambda: find_accessible(self.app, "text", "Address"), what="the address box")
        x, y = screen_center(address_box)
        typed = self.server.url("/typed.html")
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", typed], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for(lambda: "/typed.html" in self.server.log, what="the typed address's request")
        wait_for(lambda: window_title(self.window) == "[Veloxa 5.0] - Typed page", what="the page title")

    def test_hide_toolbar_swaps_the_hide_and_show_items(self):
        hide_toolbar = wait_for(lambda: find_accessible(self.app, "menu item", "Toolbar", "Hide"))
        ShowToolbar = find_accessible(self.app, "menu item", "Toolbar", "Show")
        self.assertTrue(has_state(hide_toolbar, "STATE_ENABLED"))
        self.assertFalse(has_state(ShowToolbar, "STATE_ENABLED"))
        choose_menu(self.app, "Preferences", "Hide", "Toolbar")
        wait_for(lambda: not has_state(hide_toolbar, "STATE_ENABLED") and has_state(ShowToolbar, "STATE_ENABLED"),
                 timeout=5, what="Hide > Toolbar disabled and Show > Toolbar enabled")
        back = find_accessible(self.app, "push button", "Back")
        self.assertFalse(has_state(back, "STATE_SHOWING"))


if __name__ == "__main__":
    AddressBarTest.binary = sys.argv.pop(1)
    unittest.main()
