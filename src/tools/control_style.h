#pragma once
// The tool windows' controls as the program drew them: its dialog font,
// and none of the theme's minimum sizes or paddings, so that each control
// is exactly as large as its place.
#include <gtkmm/cssprovider.h>
#include <gtkmm/widget.h>

#include <string>

namespace veloxa {

inline constexpr const char* kDialogFont = "MS Sans Serif";
inline constexpr double kDialogPoints = 8.25;

struct ControlFont {
  std::string face = kDialogFont;
  double points = kDialogPoints;
  bool bold = false;
};

// Styles the control and every part of it; the style returned changes the
// control's font later.
Glib::RefPtr<Gtk::CssProvider> FitToPlace(Gtk::Widget& control, const ControlFont& font = {});
void SetControlFont(const Glib::RefPtr<Gtk::CssProvider>& style, const ControlFont& font);

}  // namespace veloxa
