// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line control: a one-pixel line between two points in twips, in one
// colour. It has no window: it is drawn on its container's background,
// under the other controls, and the pointer over it is over the container.
#include "controls/twips.h"

#include <gdkmm/rgba.h>

#include <vector>

namespace veloxa {

struct Line {
  int x1, y1, x2, y2;
  Gdk::RGBA color;
};

// A TwipFixed that draws line controls on its background.
class LinedFixed : public TwipFixed {
 public:
  // The line must outlive the container.
  void Draw(const Line& line);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::vector<const Line*> lines_;
};

}  // namespace veloxa
