"""Assistive tools find every control and menu item of the main window under
its caption, with its enabled, checked and visible states."""
import sys
import unittest

from veloxa_e2e import accessible_app, find_accessible, find_window, has_state, start_veloxa, wait_for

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


class AccessibilityTest(unittest.TestCase):
    binary = None

    def test_controls_and_menus_carry_their_captions_and_states(self):
        veloxa = start_veloxa(self.binary)
        self.addCleanup(veloxa.wait)
        self.addCleanup(veloxa.kill)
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
        # The first tick checks Standard, since the standard buttons are shown.
        standard = find_accessible(app, "check menu item", "Standard")
        wait_for(lambda: has_state(standard, "STATE_CHECKED"), timeout=5, what="Standard checked")
        self.assertFalse(has_state(find_accessible(app, "check menu item", "Full Screen"), "STATE_CHECKED"))
        links = find_accessible(app, "menu", "Links")
        self.assertIsNotNone(links)
        self.assertFalse(has_state(links, "STATE_VISIBLE"))
        self.assertTrue(has_state(find_accessible(app, "menu", "Help"), "STATE_VISIBLE"))


if __name__ == "__main__":
    AccessibilityTest.binary = sys.argv.pop(1)
    unittest.main()
