// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slider (trackbar): a horizontal track over a range of whole numbers.
// The arrow keys move it by its small change; Page Up and Page Down, and a
// click on the track beside the thumb, by its large change; Home and End
// to its ends. A tick mark is drawn below the track at every value.
#include <gtkmm/scale.h>

namespace veloxa {

class Slider : public Gtk::Scale {
 public:
  Slider(int min, int max, int small_change, int large_change);

  int Value() const;
  void SetValue(int value);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int min_, max_;
};

}  // namespace veloxa
