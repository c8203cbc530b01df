// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress bar with a whole-number range. Assignments the range cannot
// take are refused: a maximum not above the minimum, a value outside
// [Min, Max]; the refused setting keeps its old value.
#include <gtkmm/progressbar.h>

namespace veloxa {

class ProgressBar : public Gtk::ProgressBar {
 public:
  ProgressBar(int min, int max);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  bool SetMax(int max);
  bool SetValue(int value);
  // The theme draws a thin line across the middle; the old bar filled its
  // whole height, `pixels`.
  void FillHeight(int pixels);

 private:
  void Redraw();
  int min_, max_, value_;
};

}  // namespace veloxa
