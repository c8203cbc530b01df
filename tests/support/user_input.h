// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys and clicks as a user's input arrives: sent through the X server to
// the window, and handled by GTK like any other event, not by calling the
// handler a test expects to run.
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

namespace veloxa::test_support {

// Presses and releases the key in the window that holds `in_window`; the
// window's focused control gets it, as it would from the keyboard.
void PressKey(Gtk::Widget& in_window, guint keyval, Gdk::ModifierType modifiers = Gdk::ModifierType(0));

// Presses and releases the keys one after another, all of them waiting
// before GTK handles the first, as keys typed faster than the window takes
// them arrive. A key with a window of its own goes to the window holding
// `to`, as a key typed after the first has moved the keyboard (a list that
// shuts hands it back to its window).
struct Key {
  guint keyval;
  Gdk::ModifierType modifiers = Gdk::ModifierType(0);
  Gtk::Widget* to = nullptr;
};
void PressKeys(Gtk::Widget& in_window, const std::vector<Key>& keys);

// Types the text (UTF-8) key by key into the window's focused control.
void TypeText(Gtk::Widget& in_window, const std::string& text);

// Moves the pointer to (x, y) of `widget`'s allocation and clicks the
// primary button there.
void Click(Gtk::Widget& widget, int x, int y);

// Asks the window to close as a window manager does when the user clicks
// its close box (WM_DELETE_WINDOW, through the X server), and returns when
// GTK has handled the request.
void PressCloseBox(Gtk::Window& window);

// Waits until the window holding `in_window` has laid itself out and drawn
// what changed.
void WaitForFrame(Gtk::Widget& in_window);

// Whichever control of the window holding `widget` has the keyboard focus.
Gtk::Widget* FocusedControl(Gtk::Widget& widget);

// Moves the pointer onto (x, y) of `widget`'s allocation, or onto its
// middle, and returns when GTK has handled the move. The pointer jumps next
// to the point and comes to it in two short steps, as a hand's move ends:
// GTK may report the motion of a jump to the window the pointer came from.
void PointAt(Gtk::Widget& widget, int x, int y);
void PointAt(Gtk::Widget& widget);
// Moves the pointer to a point of the screen.
void PointAtScreen(int x, int y);

// Presses or lets go of the primary button where the pointer is, and
// returns when GTK has handled it.
void PressButton();
void ReleaseButton();

// The pointer's image as the screen shows it, and its hot spot.
struct PointerImage {
  int width, height, hot_x, hot_y;
};
PointerImage PointerShown();

// Returns once GTK has handled what the X server made of the pointer and
// the keys so far.
void SettleInput();

}  // namespace veloxa::test_support
