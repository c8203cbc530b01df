// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user sees of a window's layout: where a control lies and whether
// its caption shows whole.
#include <gtkmm/label.h>

#include <ostream>

namespace veloxa::test_support {

struct Box {
  int x, y, width, height;
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << box.width << "x" << box.height << " at " << box.x << "," << box.y;
}

// The control's place in `area` and its size, as GTK gave them to it.
inline Box PlaceIn(Gtk::Widget& control, Gtk::Widget& area) {
  int x = -1, y = -1;
  control.translate_coordinates(area, 0, 0, x, y);
  return {x, y, control.get_allocated_width(), control.get_allocated_height()};
}

// Whether the label has the room to show its whole text (wrapped, when it
// wraps) in its allocation.
inline bool CaptionFits(Gtk::Label& label) {
  const int width = label.get_allocated_width();
  const int height = label.get_allocated_height();
  int minimum = 0, natural = 0;
  if (label.get_line_wrap()) {
    label.get_preferred_height_for_width(width, minimum, natural);
    return natural <= height;
  }
  int natural_height = 0;
  label.get_preferred_width(minimum, natural);
  label.get_preferred_height(minimum, natural_height);
  return natural <= width && natural_height <= height;
}

}  // namespace veloxa::test_support
