// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/app_icon.h"

#include <cairomm/surface.h>
#include <gdkmm/general.h>

#include <cmath>

namespace veloxa {

void DrawAppIcon(const Cairo::RefPtr<Cairo::Context>& cr, double size) {
  cr->save();
  // Drawn on a 32-pixel grid, the size the icon was first made for.
  cr->scale(size / 32, size / 32);
  cr->arc(16, 16, 15, 0, 2 * M_PI);
  cr->set_source_rgb(0.10, 0.35, 0.75);
  cr->fill_preserve();
  cr->set_source_rgb(0.05, 0.15, 0.40);
  cr->set_line_width(1.5);
  cr->stroke();
  cr->move_to(8, 8);
  cr->line_to(16, 25);
  cr->line_to(24, 8);
  cr->set_source_rgb(1, 1, 1);
  cr->set_line_width(4);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->stroke();
  cr->restore();
}

Glib::RefPtr<Gdk::Pixbuf> AppIcon() {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 32, 32);
  DrawAppIcon(Cairo::Context::create(surface), 32);
  return Gdk::Pixbuf::create(surface, 0, 0, 32, 32);
}

}  // namespace veloxa
