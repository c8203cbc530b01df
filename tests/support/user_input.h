#pragma once
// Keys and clicks as a user's input arrives: sent through the X server to
// the window, and handled by GTK like any other event, not by calling the
// handler a test expects to run.
#include <gtkmm/widget.h>

namespace veloxa::test_support {

// Presses and releases the key in the window that holds `in_window`; the
// window's focused control gets it, as it would from the keyboard.
void PressKey(Gtk::Widget& in_window, guint keyval, Gdk::ModifierType modifiers = Gdk::ModifierType(0));

// Moves the pointer to (x, y) of `widget`'s allocation and clicks the
// primary button there.
void Click(Gtk::Widget& widget, int x, int y);

// Waits until the window holding `in_window` has laid itself out and drawn
// what changed.
void WaitForFrame(Gtk::Widget& in_window);

// Whichever control of the window holding `widget` has the keyboard focus.
Gtk::Widget* FocusedControl(Gtk::Widget& widget);

}  // namespace veloxa::test_support
