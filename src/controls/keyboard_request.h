// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking the window manager for the keyboard for a window that is shown.
#include <gtkmm/window.h>

namespace veloxa {

// Asks with the X server's time, which is later than any key or click the
// window that has the keyboard has seen: a window manager that gives the
// keyboard only to a request newer than the user's last input gives it.
void AskForKeyboardNow(Gtk::Window& window);

}  // namespace veloxa
