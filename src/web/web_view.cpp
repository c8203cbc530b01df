// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_view.h"

#include "controls/twips.h"

namespace veloxa {

void WebView::PlaceIn(TwipFixed& area, int left, int top, int width, int height) {
  area_ = &area;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  area.Put(widget(), left, top, width, height);
}

void WebView::SetTop(int twips) {
  top_ = twips;
  Place();
}

void WebView::SetHeight(int twips) {
  height_ = twips;
  Place();
}

void WebView::Place() {
  if (area_) area_->Place(widget(), left_, top_, width_, height_);
}

}  // namespace veloxa
