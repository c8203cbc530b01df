// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolbar button: a caption in its own font, a tool tip, text and mask
// colours, an optional drop-down arrow with its own click, and a two-state
// style that latches pressed on one click and releases on the next.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <memory>
#include <string>

namespace veloxa {

// System colours as the program names them: 0x80000000 | index.
inline constexpr long kColorWindowText = -2147483640;  // index 8
inline constexpr long kColorHighlight = -2147483635;   // index 13
inline constexpr long kColorButtonFace = -2147483633;  // index 15

class ToolbarButton : public Gtk::Box {
 public:
  enum class Style { Push, TwoState };

  ToolbarButton(const std::string& caption, const std::string& tooltip, Style style = Style::Push,
                bool dropdown = false);

  std::string Caption() const { return label_.get_text(); }
  void SetFont(const std::string& family, double points, bool bold);
  void SetForeColor(long color);
  void SetMaskColor(long color) { mask_color_ = color; }
  long MaskColor() const { return mask_color_; }
  void SetShowFlatGrey(bool flat);

  // Pressed state of a two-state button; setting it runs no click handler.
  bool Value() const;
  void SetValue(bool pressed);

  // What takes the focus and, for the window's default button, the Enter key.
  Gtk::Button& face() { return *face_; }
  Gtk::Button* arrow() { return arrow_.get(); }

  sigc::signal<void()> signal_click;
  sigc::signal<void()> signal_dropdown_click;

 private:
  void Restyle();

  std::unique_ptr<Gtk::Button> face_;
  std::unique_ptr<Gtk::Button> arrow_;
  Gtk::Label label_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string font_family_ = "MS Sans Serif";
  double font_points_ = 8.25;
  bool font_bold_ = false;
  long fore_color_ = kColorWindowText;
  long mask_color_ = kColorButtonFace;
  bool quiet_ = false;
};

}  // namespace veloxa
