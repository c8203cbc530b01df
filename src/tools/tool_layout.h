// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the file tools share, beside the border and placement every
// window takes from Form: no taskbar entry; captions in Liberation Sans
// (Arial's metrics); controls that take exactly their twip size (the
// theme's minimum sizes and paddings taken off).
#include "controls/twips.h"

#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace veloxa {

void UseToolWindowStyle(Gtk::Window& window, double points);
void PlaceControl(TwipFixed& area, Gtk::Widget& control, int left, int top, int width, int height);
// A label whose caption wraps at its width and starts at its top left.
void PlaceWrappedLabel(TwipFixed& area, Gtk::Label& label, int left, int top, int width, int height);

}  // namespace veloxa
