# SPDX-License-Identifier: GPL-3.0-or-later
"""The keyword windows of the address box and the About box, under a window
manager as on a desktop: each opens at its place with a close box alone and
the keyboard; Corvane opens the maker-site window, ebay the item viewer kept
above the others, url the location window, which comes back without taking
the keyboard. A click inside a side window gives it the keyboard, and a
message box gives the keyboard back to its window."""
import os
import pathlib
import subprocess
import sys
import unittest

from veloxa_e2e import (accessible_app, active_window, choose_menu, find_accessible, find_window, geometry,
                        screen_center, VeloxaTest, wait_for, window_atoms, write_last_address)

ITEM_PATH = "/aw-cgi/eBayISAPI.dll"


def pixels(twips):
    return round(twips / 15)  # the test display has 96 dots to the inch


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


class SideWindowsTest(VeloxaTest):
    def setUp(self):
        self.start_window_manager()
        self.server = self.serve({"/blank.html": "<html><body>blank</body></html>",
                                  ITEM_PATH: "<html><head><title>Item</title></head><body>item</body></html>",
                                  "/typed.html": "<html><body>typed</body></html>"})
        settings = pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "veloxa" / "veloxa.ini"
        settings.parent.mkdir(parents=True, exist_ok=True)
        settings.write_text("[SiteUrls]\nAuctionItemPage=" + self.server.url(ITEM_PATH + "?ViewItem&item=") + "\n")
        write_last_address(self.server.url("/blank.html"))
        self.veloxa = self.start_veloxa()
        self.main = self.main_window_of(self.veloxa)
        wait_for(lambda: "/blank.html" in self.server.log, what="the start page")
        self.app = accessible_app()
        self.address = wait_for(lambda: find_accessible(self.app, "text", "Address"), what="the address box")

    def type_into_address_box(self, text):
        x, y = screen_center(self.address)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        keys("ctrl+a", "BackSpace")
        type_text(text)

    def address_text(self):
        return self.address.queryText().getText(0, -1)

    def assert_opened_at(self, window, left, top, width, height):
        """At its place, as large as its layout makes it, a close box alone, the keyboard."""
        self.assertEqual(geometry(window), (pixels(left), pixels(top), pixels(width), pixels(height)))
        actions = window_atoms(window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(action, actions)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", window_atoms(window, "_NET_WM_STATE"))
        wait_for(lambda: active_window() == window, timeout=5, what="the window active")

    def test_corvane_and_enter_open_the_maker_site_window_and_leave_the_address(self):
        self.type_into_address_box("Corvane")
        keys("Return")
        site = wait_for(lambda: find_window("Corvane"), what="the Corvane window")[0]
        self.assert_opened_at(site, 3720, 2880, 2505, 1425)
        self.assertEqual(self.address_text(), "Corvane")
        self.assertEqual(self.server.log, ["/blank.html"])

    def click(self, node):
        x, y = screen_center(node)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def test_a_click_inside_gives_the_keyboard_and_a_message_box_gives_it_back(self):
        import pyatspi
        self.type_into_address_box("Corvane")
        keys("Return")
        site = wait_for(lambda: find_window("Corvane"), what="the Corvane window")[0]
        wait_for(lambda: active_window() == site, timeout=5, what="the Corvane window active")
        self.click(self.address)
        wait_for(lambda: active_window() == self.main, timeout=5, what="the main window active")

        self.click(find_accessible(self.app, "page tab", "Sign In"))
        wait_for(lambda: active_window() == site, timeout=5, what="the Corvane window active after a click")
        self.click(wait_for(lambda: find_accessible(self.app, "password text", "Password"), what="the password box"))
        type_text("wrong")
        keys("Return")
        box = wait_for(lambda: find_window("Veloxa 5.0"), what="the message box")[0]
        alert = wait_for(lambda: pyatspi.findDescendant(self.app, lambda n: n is not None and n.getRoleName() == "alert"),
                         what="the message box's accessible")
        icon = pyatspi.findDescendant(alert, lambda n: n is not None and n.getRoleName() == "icon")
        self.assertIsNotNone(icon, "the box shows its picture")
        self.assertGreater(icon.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width, 0)
        wait_for(lambda: active_window() == box, timeout=5, what="the message box active")
        keys("Return")
        wait_for(lambda: not find_window("Veloxa 5.0"), timeout=5, what="the message box gone")
        wait_for(lambda: active_window() == site, timeout=5, what="the keyboard back in the Corvane window")
        type_text("again")
        self.assertEqual(self.address_text(), "Corvane")

    def test_ebay_opens_the_item_viewer_above_the_others_and_go_item_opens_the_item(self):
        self.type_into_address_box("ebay")
        viewer = wait_for(lambda: find_window("Ebay Item Viewer"), what="the item viewer")[0]
        self.assert_opened_at(viewer, 1275, 1680, 3285, 570)
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in window_atoms(viewer, "_NET_WM_STATE"), timeout=5,
                 what="keep-above")
        wait_for(lambda: self.address_text() == "Item", timeout=5, what="the address reading Item")
        type_text("123")
        keys("Return")
        wanted = ITEM_PATH + "?ViewItem&item=123"
        wait_for(lambda: wanted in self.server.log, what="the item page's request")
        wait_for(lambda: not find_window("Ebay Item Viewer"), timeout=5, what="the viewer hidden")

        # Typed again, the keyword shows it again, still above the others.
        self.type_into_address_box("ebay")
        viewer = wait_for(lambda: find_window("Ebay Item Viewer"), what="the item viewer again")[0]
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in window_atoms(viewer, "_NET_WM_STATE"), timeout=5,
                 what="keep-above again")

    def test_url_opens_the_location_window_which_comes_back_without_the_keyboard(self):
        self.type_into_address_box("url")
        location = wait_for(lambda: find_window("LocationURL"), what="the location window")[0]
        self.assert_opened_at(location, 1890, 3480, 6375, 255)
        keys("ctrl+a")
        type_text(self.server.url("/typed.html"))
        keys("Return")
        wait_for(lambda: "/typed.html" in self.server.log, what="the typed address's request")
        # Hidden by Enter, it is shown again while the address box reads
        # "url", and the keyboard stays with the main window.
        wait_for(lambda: active_window() == self.main, timeout=5, what="the main window active")
        wait_for(lambda: find_window("LocationURL"), what="the location window back")
        self.assertEqual(active_window(), self.main)
        self.assertEqual(self.address_text(), "url")

    def test_about_and_its_credits_open_at_their_places(self):
        choose_menu(self.app, "Help", "About...")
        about = wait_for(lambda: find_window("About Veloxa"), what="the About box")[0]
        self.assert_opened_at(about, 2490, 2085, 4965, 3210)
        keys("s")
        credits = wait_for(lambda: find_window("Thanks"), what="the credits window")[0]
        self.assert_opened_at(credits, 3315, 2085, 3495, 2025)


if __name__ == "__main__":
    SideWindowsTest.binary = sys.argv.pop(1)
    unittest.main()
