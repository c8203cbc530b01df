// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/slider.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/settings.h>

#include <cmath>

namespace veloxa {

namespace {
constexpr int kTickLength = 3;
// The track and thumb sit at the top of the place, the ticks below them.
// The thumb keeps within the track's ends, so the range GTK reports for it
// is the thumb as drawn.
constexpr const char* kStyle =
    "scale { min-height: 0; margin: 0; padding-top: 0; padding-bottom: 6px; }\n"
    "scale slider { margin-left: 0; margin-right: 0; }\n";
}  // namespace

Slider::Slider(int min, int max, int small_change, int large_change)
    : Gtk::Scale(Gtk::ORIENTATION_HORIZONTAL), min_(min), max_(max) {
  // A click on the track moves the thumb by the large change towards the
  // pointer, not to the pointer, as on the program's system.
  Gtk::Settings::get_default()->property_gtk_primary_button_warps_slider() = false;
  set_range(min, max);
  set_increments(small_change, large_change);
  set_digits(0);
  set_round_digits(0);
  set_draw_value(false);
  auto style = Gtk::CssProvider::create();
  style->load_from_data(kStyle);
  get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  set_value(min);
}

int Slider::Value() const { return static_cast<int>(std::lround(get_value())); }

void Slider::SetValue(int value) { set_value(value); }

// GTK's own marks make the large change stop at the next mark instead of
// moving by the change, so the ticks are drawn here.
bool Slider::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool drawn = Gtk::Scale::on_draw(cr);
  const Gdk::Rectangle track = get_range_rect();
  int thumb_start = 0, thumb_end = 0;
  get_slider_range(thumb_start, thumb_end);
  const double thumb = thumb_end - thumb_start;
  const double travel = track.get_width() - thumb;
  const double bottom = get_allocated_height();
  const Gdk::RGBA color = get_style_context()->get_color(get_state_flags());
  cr->save();
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->set_line_width(1.0);
  for (int value = min_; value <= max_; ++value) {
    const double x = std::floor(track.get_x() + thumb / 2 + travel * (value - min_) / (max_ - min_)) + 0.5;
    cr->move_to(x, bottom - kTickLength);
    cr->line_to(x, bottom);
  }
  cr->stroke();
  cr->restore();
  return drawn;
}

}  // namespace veloxa
