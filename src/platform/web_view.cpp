#include "platform/web_view.h"

#include "platform/twips.h"

namespace veloxa {

void WebView::PlaceIn(TwipFixed& area, int left, int top, int width, int height) {
  area_ = &area;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  area.put(widget(), left, top, width, height);
}

void WebView::SetTop(int twips) {
  top_ = twips;
  place();
}

void WebView::SetHeight(int twips) {
  height_ = twips;
  place();
}

void WebView::place() {
  if (area_) area_->place(widget(), left_, top_, width_, height_);
}

}  // namespace veloxa
