#pragma once
#include <gdkmm/pixbuf.h>

namespace veloxa {

// The main window's 32 x 32 icon, drawn at start.
Glib::RefPtr<Gdk::Pixbuf> AppIcon();

}  // namespace veloxa
