// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/line.h"

#include <gdkmm/general.h>

namespace veloxa {

void LinedFixed::Draw(const Line& line) {
  lines_.push_back(&line);
  queue_draw();
}

bool LinedFixed::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->save();
  cr->set_line_width(1);
  // Both end points are drawn, on whole pixels.
  cr->set_line_cap(Cairo::LINE_CAP_SQUARE);
  cr->set_antialias(Cairo::ANTIALIAS_NONE);
  for (const Line* line : lines_) {
    Gdk::Cairo::set_source_rgba(cr, line->color);
    cr->move_to(TwipsToPixels(line->x1) + 0.5, TwipsToPixels(line->y1) + 0.5);
    cr->line_to(TwipsToPixels(line->x2) + 0.5, TwipsToPixels(line->y2) + 0.5);
    cr->stroke();
  }
  cr->restore();
  return TwipFixed::on_draw(cr);
}

}  // namespace veloxa
