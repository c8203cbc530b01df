# SPDX-License-Identifier: GPL-3.0-or-later
"""Under a window manager, as on a desktop: the main window restored has its
client area, below the menu bar, at its design place and size; Internet
Options opens at its place with the keyboard, offers a close box alone, and
the program exits without a critical after it has been shown; the on-line
service remote and Write Mail open at their places with the keyboard, above
the others and listed in the taskbar; the notepad opens with its client area
below its menu bar at its place, with a close box alone and the keyboard in
its face box, and has it back when its Open dialog closes; the optimizer screen opens at its place with the keyboard on
Begin Optimization, under a title bar with no button at all, and stays when
asked to close; a message box offers a close box alone."""
import subprocess
import sys
import tempfile
import unittest

from veloxa_e2e import (accessible_app, active_window, choose_menu, click_accessible, close_window, extents,
                        find_accessible, find_window, geometry, has_state, pause, restore_window, screen_center,
                        VeloxaTest, wait_for, window_atoms, window_pid, window_title)


def pixels(twips):
    return round(twips / 15)  # the test display has 96 dots to the inch


def menu_bar(app):
    import pyatspi
    return pyatspi.findDescendant(app, lambda node: node is not None and node.getRoleName() == "menu bar")


class WindowRulesTest(VeloxaTest):
    def setUp(self):
        self.start_window_manager()
        self.errors = tempfile.TemporaryFile()
        self.addCleanup(self.errors.close)
        self.veloxa = self.start_veloxa(stderr=self.errors)
        self.window = self.main_window_of(self.veloxa)
        self.app = accessible_app()

    def go_from_address_box(self, text):
        """Types text into the address box, as a user does, and presses Enter."""
        address_box = wait_for(lambda: find_accessible(self.app, "text", "Address"), what="the address box")
        x, y = screen_center(address_box)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)

    def test_restored_main_window_has_its_client_area_below_the_menu_bar_at_the_design_place(self):
        wait_for(lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in window_atoms(self.window, "_NET_WM_STATE"),
                 what="the main window maximized")
        restore_window(self.window)
        wait_for(lambda: geometry(self.window)[2] < 1000, what="the restored window")
        x, y, width, height = geometry(self.window)
        _, bar_y, _, bar_height = extents(menu_bar(self.app))
        self.assertEqual(bar_y, y)
        self.assertEqual((x, y + bar_height, width, height - bar_height),
                         (pixels(1395), pixels(1170), pixels(9480), pixels(6510)))

    def test_internet_options_opens_at_its_place_with_the_keyboard_and_a_close_box_alone(self):
        choose_menu(self.app, "Preferences", "Internet Options")
        options = wait_for(lambda: find_window("Internet Options..."), what="Internet Options")[0]
        self.assertEqual(geometry(options), (pixels(2700), pixels(1080), pixels(4455), pixels(4950)))
        actions = window_atoms(options, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertNotIn("_NET_WM_ACTION_MINIMIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)

        wait_for(lambda: active_window() == options, timeout=5, what="Internet Options active")
        use_current = find_accessible(self.app, "push button", "Use Current")
        wait_for(lambda: has_state(use_current, "STATE_FOCUSED"), timeout=5, what="Use Current focused")
        # Esc is the dialog's: its Cancel hides it.
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for(lambda: not find_window("Internet Options..."), timeout=5, what="Internet Options hidden")

    def test_the_remote_and_write_mail_open_at_their_places_with_the_keyboard_and_a_taskbar_entry(self):
        self.go_from_address_box("Options")
        remote = wait_for(lambda: find_window("Options for Aol 4.0"), what="the remote")[0]
        wait_for(lambda: not find_window("[Veloxa 5.0] - "), timeout=5, what="the main window hidden")
        # Its client area, below the menu bar, at its place.
        frame = wait_for(lambda: find_accessible(self.app, "frame", "Options for Aol 4.0"), what="the remote's frame")
        _, bar_y, _, bar_height = extents(menu_bar(frame))
        x, y, width, height = geometry(remote)
        self.assertEqual(bar_y, y)
        self.assertEqual((x, y + bar_height, width, height - bar_height),
                         (pixels(5145), pixels(1170), pixels(3495), pixels(1335)))
        off = find_accessible(self.app, "push button", "Off")
        wait_for(lambda: active_window() == remote and has_state(off, "STATE_FOCUSED"), timeout=5,
                 what="Off focused in the active remote")
        self.assert_fixed_above_and_in_the_taskbar(remote)

        subprocess.run(["xdotool", "key", "Tab", "Tab", "space"], check=True)
        mail = wait_for(lambda: find_window("Write Mail"), what="Write Mail")[0]
        self.assertEqual(geometry(mail), (pixels(2700), pixels(1890), pixels(4950), pixels(3885)))
        to = find_accessible(self.app, "text", "To")
        wait_for(lambda: active_window() == mail and has_state(to, "STATE_FOCUSED"), timeout=5,
                 what="To focused in the active Write Mail")
        self.assert_fixed_above_and_in_the_taskbar(mail)

    def assert_fixed_above_and_in_the_taskbar(self, window):
        # Fixed in size, with a close box alone, listed in the taskbar.
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in window_atoms(window, "_NET_WM_STATE"), timeout=5,
                 what="the window kept above")
        self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", window_atoms(window, "_NET_WM_STATE"))
        self.assert_close_box_alone(window)
        # Minimized, it would leave the program with no window on the screen
        # (the main window is hidden): the window manager refuses.
        subprocess.run(["xdotool", "windowminimize", str(window)], check=True)
        pause(1)
        self.assertNotIn("_NET_WM_STATE_HIDDEN", window_atoms(window, "_NET_WM_STATE"))
        self.assertIn(window, find_window(window_title(window)))

    def assert_close_box_alone(self, window):
        actions = window_atoms(window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(action, actions)

    def test_a_message_box_offers_a_close_box_alone(self):
        choose_menu(self.app, "Help", "About...")
        about = wait_for(lambda: find_accessible(self.app, "frame", "About Veloxa"), what="the About box")
        click_accessible(wait_for(lambda: find_accessible(about, "push button", "System Info"), what="System Info"))
        box = wait_for(lambda: find_window("Veloxa 5.0"), what="the message box")[0]
        self.assert_close_box_alone(box)
        subprocess.run(["xdotool", "windowminimize", str(box)], check=True)
        pause(1)
        self.assertNotIn("_NET_WM_STATE_HIDDEN", window_atoms(box, "_NET_WM_STATE"))

    def test_the_remote_stays_above_the_notepad_even_when_the_notepad_is_active(self):
        choose_menu(self.app, "File", "Notepad")
        notepad = wait_for(lambda: find_window("Notepad"), what="the notepad")[0]
        self.go_from_address_box("Options")
        remote = wait_for(lambda: find_window("Options for Aol 4.0"), what="the remote")[0]

        def stacking():
            value = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True,
                                   text=True).stdout
            return [int(w, 16) for w in value.split("#", 1)[1].split(",")] if "#" in value else []

        wait_for(lambda: stacking().index(remote) > stacking().index(notepad), timeout=5,
                 what="the remote above the notepad")
        subprocess.run(["xdotool", "windowactivate", str(notepad)], check=True)
        wait_for(lambda: active_window() == notepad, timeout=5, what="the notepad active")
        self.assertGreater(stacking().index(remote), stacking().index(notepad))

    def test_notepad_opens_at_its_place_below_its_menu_bar_with_a_close_box_alone(self):
        choose_menu(self.app, "File", "Notepad")
        notepad = wait_for(lambda: find_window("Notepad"), what="the notepad")[0]
        frame = wait_for(lambda: find_accessible(self.app, "frame", "Notepad"), what="the notepad's frame")
        x, y, width, height = geometry(notepad)
        _, bar_y, _, bar_height = extents(menu_bar(frame))
        self.assertEqual(bar_y, y)
        self.assertEqual((x, y + bar_height, width, height - bar_height),
                         (pixels(1680), pixels(2175), pixels(6630), pixels(3975)))
        actions = window_atoms(notepad, "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(action, actions)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", window_atoms(notepad, "_NET_WM_STATE"))
        face = find_accessible(self.app, "text", "Font")
        wait_for(lambda: active_window() == notepad and has_state(face, "STATE_FOCUSED"), timeout=5,
                 what="the face box focused in the active notepad")
        # The keyboard comes back to the notepad from its Open dialog.
        choose_menu(frame, "File", "Open")
        chooser = wait_for(lambda: find_window("Open"), what="the Open dialog")[0]
        wait_for(lambda: active_window() == chooser, timeout=5, what="the Open dialog active")
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for(lambda: active_window() == notepad, timeout=5, what="the notepad active again")

    def test_optimizer_opens_at_its_place_with_the_keyboard_and_refuses_to_close(self):
        self.go_from_address_box("winop")
        optimizer = wait_for(lambda: find_window("Windows Optimizer"), what="the optimizer")[0]
        # The client area at its place, inside the line the window draws
        # around itself and below its own title bar.
        x, y, width, height = geometry(optimizer)
        frame = (width - pixels(4575)) // 2
        self.assertEqual((x + frame, y + height - frame - pixels(1590)), (pixels(2910), pixels(3090)))
        self.assertGreater(height - 2 * frame, pixels(1590))
        # No control box: the window manager offers no button, close included.
        actions = window_atoms(optimizer, "_NET_WM_ALLOWED_ACTIONS")
        for action in ("_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                       "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(action, actions)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", window_atoms(optimizer, "_NET_WM_STATE"))
        begin = find_accessible(self.app, "push button", "Begin Optimization")
        wait_for(lambda: active_window() == optimizer and has_state(begin, "STATE_FOCUSED"), timeout=5,
                 what="Begin Optimization focused in the active optimizer")

        # Its close, by the window manager's key and as a close box asks,
        # is refused: the window stays and the program runs on.
        subprocess.run(["xdotool", "key", "alt+F4"], check=True)
        close_window(optimizer)
        pause(1)
        self.assertEqual(find_window("Windows Optimizer"), [optimizer])
        self.assertIsNone(self.veloxa.poll())

    def test_exit_after_internet_options_was_shown_prints_no_critical(self):
        choose_menu(self.app, "Preferences", "Internet Options")
        wait_for(lambda: find_window("Internet Options..."), what="Internet Options")
        # An assistive tool reads the dialog's controls, as a screen reader does.
        wait_for(lambda: find_accessible(self.app, "push button", "Use Current"), what="the dialog's controls")
        close_window(self.window)
        self.assertEqual(self.veloxa.wait(timeout=30), 0)
        self.errors.seek(0)
        self.assertNotIn(b"CRITICAL", self.errors.read())

    def test_menu_items_clicked_by_an_assistive_tool_in_closed_menus_work_and_print_no_critical(self):
        # A screen reader's user picks items from the accessible tree without
        # opening their menus: a check item two menus deep, a window, Exit.
        standard = wait_for(lambda: find_accessible(self.app, "check menu item", "Standard", "Toolbars"),
                            what="Toolbars > Standard")
        wait_for(lambda: has_state(standard, "STATE_CHECKED"), timeout=5, what="Standard checked")
        click_accessible(standard)
        wait_for(lambda: not has_state(standard, "STATE_CHECKED"), timeout=5, what="Standard unchecked")
        click_accessible(find_accessible(self.app, "menu item", "Internet Options", "Preferences"))
        wait_for(lambda: find_window("Internet Options..."), what="Internet Options")
        click_accessible(find_accessible(self.app, "menu item", "Exit", "File"))
        exit_code = self.veloxa.wait(timeout=30)
        self.errors.seek(0)
        printed = self.errors.read()
        self.assertEqual(exit_code, 0, printed.decode(errors="replace"))
        self.assertNotIn(b"CRITICAL", printed)
        self.assertNotIn(b"invalid cast", printed)


if __name__ == "__main__":
    WindowRulesTest.binary = sys.argv.pop(1)
    unittest.main()
