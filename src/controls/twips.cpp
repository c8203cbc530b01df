#include "controls/twips.h"

#include <gdkmm/screen.h>

#include <cmath>

namespace veloxa {

double ScreenDpi() {
  auto screen = Gdk::Screen::get_default();
  double dpi = screen ? screen->get_resolution() : -1.0;
  return dpi > 0 ? dpi : 96.0;
}

int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(twips * ScreenDpi() / 1440.0));
}

void TwipFixed::Put(Gtk::Widget& child, int left, int top, int width, int height) {
  Gtk::Fixed::put(child, TwipsToPixels(left), TwipsToPixels(top));
  child.set_size_request(TwipsToPixels(width), TwipsToPixels(height));
}

void TwipFixed::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  move(child, TwipsToPixels(left), TwipsToPixels(top));
  child.set_size_request(TwipsToPixels(width), TwipsToPixels(height));
}

void TwipFixed::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

void TwipFixed::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

}  // namespace veloxa
