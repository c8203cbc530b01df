#include "platform/progress_bar.h"

namespace veloxa {

VbProgressBar::VbProgressBar(int min, int max) : min_(min), max_(max), value_(min) {
  get_accessible()->set_name("Progress");
  redraw();
}

bool VbProgressBar::SetMax(int max) {
  if (max <= min_ || value_ > max) return false;
  max_ = max;
  redraw();
  return true;
}

bool VbProgressBar::SetValue(int value) {
  if (value < min_ || value > max_) return false;
  value_ = value;
  redraw();
  return true;
}

void VbProgressBar::redraw() {
  const double fraction = static_cast<double>(value_ - min_) / (max_ - min_);
  if (get_fraction() != fraction) set_fraction(fraction);
}

}  // namespace veloxa
