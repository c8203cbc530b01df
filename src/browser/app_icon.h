// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cairomm/context.h>
#include <gdkmm/pixbuf.h>

namespace veloxa {

// The program's icon: a blue globe with a white "V", drawn on a square of
// `size` pixels. The windows' icon and the icon files installed for the
// desktop (data/icons/) are both drawn by it, so they are the same picture.
void DrawAppIcon(const Cairo::RefPtr<Cairo::Context>& cr, double size);

// The main window's 32 x 32 icon, drawn at start.
Glib::RefPtr<Gdk::Pixbuf> AppIcon();

}  // namespace veloxa
