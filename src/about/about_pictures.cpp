// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_pictures.h"

#include <gio/gio.h>

// Generated from about.gresource.xml.
extern "C" GResource* veloxa_about_get_resource(void);

namespace veloxa {

namespace {
constexpr int kHandHotSpotX = 12;
constexpr int kHandHotSpotY = 1;

Glib::RefPtr<Gdk::Pixbuf> Picture(const char* name) {
  // Asking for the bundle keeps it in the program and registers it.
  static GResource* const bundle = veloxa_about_get_resource();
  static_cast<void>(bundle);
  return Gdk::Pixbuf::create_from_resource(std::string("/veloxa/about/images/") + name);
}
}  // namespace

Glib::RefPtr<Gdk::Pixbuf> BannerPicture() { return Picture("banner.png"); }

Glib::RefPtr<Gdk::Pixbuf> DishPicture() { return Picture("dish.png"); }

Glib::RefPtr<Gdk::Cursor> HandCursor(const Glib::RefPtr<Gdk::Display>& display) {
  return Gdk::Cursor::create(display, Picture("hand.png"), kHandHotSpotX, kHandHotSpotY);
}

}  // namespace veloxa
