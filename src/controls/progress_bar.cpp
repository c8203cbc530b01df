// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/progress_bar.h"

#include <gtkmm/cssprovider.h>

#include <string>

namespace veloxa {

ProgressBar::ProgressBar(int min, int max) : min_(min), max_(max), value_(min) {
  get_accessible()->set_name("Progress");
  Redraw();
}

bool ProgressBar::SetMax(int max) {
  if (max <= min_ || value_ > max) return false;
  max_ = max;
  Redraw();
  return true;
}

bool ProgressBar::SetValue(int value) {
  if (value < min_ || value > max_) return false;
  value_ = value;
  Redraw();
  return true;
}

void ProgressBar::Redraw() {
  const double fraction = static_cast<double>(value_ - min_) / (max_ - min_);
  if (get_fraction() != fraction) set_fraction(fraction);
}

void ProgressBar::FillHeight(int pixels) {
  auto css = Gtk::CssProvider::create();
  // Less the trough's border above and below.
  css->load_from_data("trough, progress { min-height: " + std::to_string(pixels - 2) + "px; }");
  get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace veloxa
