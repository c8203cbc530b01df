#pragma once
// A window's place is its client area's: the top-left corner of what lies
// below its menu bar, whatever frame the window manager draws around it.
#include <gtkmm/window.h>

namespace veloxa {

void PlaceClientArea(Gtk::Window& window, Gtk::Widget* menu_bar, int left_twips, int top_twips);

}  // namespace veloxa
