// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the About box and the credits window, and the pointing
// hand over the About box's links, compiled into the program.
#include <gdkmm/cursor.h>
#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>

namespace veloxa {

// 296 x 23: the firm's name in light capitals on a dark ground.
Glib::RefPtr<Gdk::Pixbuf> BannerPicture();
// 41 x 38: a satellite dish on a stand, on a silver-grey ground.
Glib::RefPtr<Gdk::Pixbuf> DishPicture();
// 32 x 32, its hot spot at the tip of the index finger.
Glib::RefPtr<Gdk::Cursor> HandCursor(const Glib::RefPtr<Gdk::Display>& display);

}  // namespace veloxa
