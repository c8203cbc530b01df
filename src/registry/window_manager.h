// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the running window manager makes of the hints a window gives it.
#include <gtkmm/window.h>

namespace veloxa {

// Whether the window manager offers to minimize a normal window whatever
// its Motif hints say (openbox does; xfwm4 and metacity honour them).
bool WindowManagerIgnoresMotifMinimize(Gtk::Window& window);

}  // namespace veloxa
