// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window layouts are given in twips: 1440 to the inch, so 15 to a pixel at
// 96 dpi. Controls are placed at fixed twip positions and nothing moves with
// the window; what falls outside is cut off.
#include <gtkmm/cssprovider.h>
#include <gtkmm/fixed.h>

#include <map>
#include <string>

namespace veloxa {

// The screen's resolution in dots per inch (96 when the screen reports none).
double ScreenDpi();
int TwipsToPixels(int twips);

// The font a window gives the controls that name none of their own.
inline constexpr const char* kDefaultFontFamily = "MS Sans Serif";
inline constexpr double kDefaultFontPoints = 8.25;

// Takes the theme's minimum sizes, margins and paddings off a control and
// all its parts, and gives it the font family and size, so that it keeps
// the size of its place and its caption fits as it did. A control's own
// styling (added at GTK_STYLE_PROVIDER_PRIORITY_APPLICATION) still wins.
void FitToPlace(Gtk::Widget& control, const std::string& font_family = kDefaultFontFamily,
                double font_points = kDefaultFontPoints);

// The client area of a window, or the page of a page control: a Gtk::Fixed
// that places each control at its twip place and gives it exactly its twip
// size, whatever the theme would ask for. It asks for no size of its own,
// so the window can be made smaller than its controls (they are cut off
// instead of forcing the window larger).
class TwipFixed : public Gtk::Fixed {
 public:
  TwipFixed();

  // Puts a control at its place and fits it (FitToPlace, in this area's
  // font); Place moves a control already put.
  void Put(Gtk::Widget& child, int left, int top, int width, int height);
  void Place(Gtk::Widget& child, int left, int top, int width, int height);

  // The font of the controls put from now on that name none of their own.
  void SetFont(const std::string& family, double points);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  std::map<Gtk::Widget*, Gdk::Rectangle> places_;
  std::string font_family_ = kDefaultFontFamily;
  double font_points_ = kDefaultFontPoints;
};

}  // namespace veloxa
