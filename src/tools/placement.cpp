#include "tools/placement.h"

#include "controls/twips.h"

namespace veloxa {

void PlaceClientArea(Gtk::Window& window, Gtk::Widget* menu_bar, int left_twips, int top_twips) {
  int menu_height = 0;
  if (menu_bar) {
    int minimum = 0;
    menu_bar->get_preferred_height(minimum, menu_height);
  }
  // Static gravity places the window itself, not the frame around it.
  window.set_gravity(Gdk::GRAVITY_STATIC);
  window.move(TwipsToPixels(left_twips), TwipsToPixels(top_twips) - menu_height);
}

}  // namespace veloxa
