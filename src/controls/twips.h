#pragma once
// Window layouts are given in twips: 1440 to the inch, so 15 to a pixel at
// 96 dpi. Controls are placed at fixed twip positions and nothing moves with
// the window; what falls outside is cut off.
#include <gtkmm/fixed.h>

namespace veloxa {

// The screen's resolution in dots per inch (96 when the screen reports none).
double ScreenDpi();
int TwipsToPixels(int twips);

// A Gtk::Fixed that places children in twips and asks for no size of its
// own, so the window can be made smaller than its controls (they are cut
// off instead of forcing the window larger).
class TwipFixed : public Gtk::Fixed {
 public:
  void Put(Gtk::Widget& child, int left, int top, int width, int height);
  void Place(Gtk::Widget& child, int left, int top, int width, int height);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
};

}  // namespace veloxa
