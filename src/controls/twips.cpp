// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/twips.h"

#include <gdkmm/screen.h>
#include <gtkmm/entry.h>

#include <cmath>
#include <functional>
#include <locale>
#include <sstream>

namespace veloxa {

double ScreenDpi() {
  auto screen = Gdk::Screen::get_default();
  double dpi = screen ? screen->get_resolution() : -1.0;
  return dpi > 0 ? dpi : 96.0;
}

int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips * ScreenDpi() / 1440.0)); }

namespace {
// Below the controls' own styling, above the theme and the desktop's font.
constexpr guint kFitPriority = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION - 1;

Glib::RefPtr<Gtk::CssProvider> FitStyle(const std::string& font_family, double font_points) {
  std::ostringstream css;
  css.imbue(std::locale::classic());
  css << "* { font-family: \"" << font_family << "\"; font-size: " << font_points << "pt; }\n"
      << "button, entry, combobox, frame, label, scale, progressbar, checkbutton, radiobutton,"
         " textview { min-width: 0; min-height: 0; margin: 0; }\n"
      << "button, entry { padding: 0 2px; }\n";
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css.str());
  return provider;
}
}  // namespace

void FitToPlace(Gtk::Widget& control, const std::string& font_family, double font_points) {
  auto style = FitStyle(font_family, font_points);
  std::function<void(Gtk::Widget&)> fit = [&](Gtk::Widget& widget) {
    widget.get_style_context()->add_provider(style, kFitPriority);
    // An entry asks for room for a number of characters, 150 pixels unless
    // told otherwise: its place says how wide it is.
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) entry->set_width_chars(0);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) container->forall(fit);
  };
  fit(control);
}

TwipFixed::TwipFixed() { set_has_window(false); }

void TwipFixed::SetFont(const std::string& family, double points) {
  font_family_ = family;
  font_points_ = points;
}

void TwipFixed::Put(Gtk::Widget& child, int left, int top, int width, int height) {
  const Gdk::Rectangle place(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  places_[&child] = place;
  FitToPlace(child, font_family_, font_points_);
  Gtk::Fixed::put(child, place.get_x(), place.get_y());
}

void TwipFixed::Place(Gtk::Widget& child, int left, int top, int width, int height) {
  const Gdk::Rectangle place(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
  places_[&child] = place;
  move(child, place.get_x(), place.get_y());
  queue_resize();
}

void TwipFixed::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }

void TwipFixed::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }

void TwipFixed::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  for (auto& [child, place] : places_) {
    if (!child->get_visible()) continue;
    // GTK wants to be asked for a size before it is given one; the place
    // decides it.
    int minimum = 0, natural = 0;
    child->get_preferred_width(minimum, natural);
    child->get_preferred_height_for_width(place.get_width(), minimum, natural);
    Gtk::Allocation exact(allocation.get_x() + place.get_x(), allocation.get_y() + place.get_y(), place.get_width(),
                          place.get_height());
    child->size_allocate(exact);
  }
}

void TwipFixed::on_remove(Gtk::Widget* child) {
  places_.erase(child);
  Gtk::Fixed::on_remove(child);
}

}  // namespace veloxa
