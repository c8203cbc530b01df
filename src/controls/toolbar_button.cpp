// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/toolbar_button.h"

#include <gtkmm/image.h>

#include <sstream>

namespace veloxa {

namespace {
// GTK theme colours standing in for the system colours the program names.
const char* ThemeColor(long color) {
  switch (color) {
    case kColorHighlight:
      return "@theme_selected_bg_color";
    case kColorButtonFace:
      return "@theme_bg_color";
    default:
      return "@theme_text_color";
  }
}
}  // namespace

ToolbarButton::ToolbarButton(const std::string& caption, const std::string& tooltip, Style style, bool dropdown)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), label_(caption) {
  if (style == Style::TwoState)
    face_ = std::make_unique<Gtk::ToggleButton>();
  else
    face_ = std::make_unique<Gtk::Button>();
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  face_->add(label_);
  face_->set_tooltip_text(tooltip);
  face_->get_accessible()->set_name(caption);
  face_->signal_clicked().connect([this] {
    if (!quiet_) signal_click.emit();
  });
  pack_start(*face_, Gtk::PACK_EXPAND_WIDGET);

  if (dropdown) {
    arrow_ = std::make_unique<Gtk::Button>();
    arrow_->set_image_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_MENU);
    arrow_->set_tooltip_text(tooltip);
    arrow_->get_accessible()->set_name(caption + " drop-down");
    arrow_->set_can_focus(false);
    arrow_->signal_clicked().connect([this] { signal_dropdown_click.emit(); });
    pack_start(*arrow_, Gtk::PACK_SHRINK);
  }

  css_ = Gtk::CssProvider::create();
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(face_.get()), static_cast<Gtk::Widget*>(&label_),
                            static_cast<Gtk::Widget*>(arrow_.get())}) {
    if (part) part->get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  Restyle();
  show_all_children();
}

void ToolbarButton::SetFont(const std::string& family, double points, bool bold) {
  font_family_ = family;
  font_points_ = points;
  font_bold_ = bold;
  Restyle();
}

void ToolbarButton::SetForeColor(long color) {
  fore_color_ = color;
  Restyle();
}

void ToolbarButton::SetShowFlatGrey(bool flat) {
  face_->set_relief(flat ? Gtk::RELIEF_NONE : Gtk::RELIEF_NORMAL);
  if (arrow_) arrow_->set_relief(flat ? Gtk::RELIEF_NONE : Gtk::RELIEF_NORMAL);
}

bool ToolbarButton::Value() const {
  auto* toggle = dynamic_cast<const Gtk::ToggleButton*>(face_.get());
  return toggle && toggle->get_active();
}

void ToolbarButton::SetValue(bool pressed) {
  auto* toggle = dynamic_cast<Gtk::ToggleButton*>(face_.get());
  if (!toggle) return;
  quiet_ = true;
  toggle->set_active(pressed);
  quiet_ = false;
}

void ToolbarButton::Restyle() {
  // The controls are placed at fixed sizes in twips; the theme's padding
  // and minimum sizes would push the caption out of them.
  std::ostringstream css;
  css.imbue(std::locale::classic());
  css << "button { padding: 0 2px; min-height: 0; min-width: 0; }\n"
      << "label { font-family: \"" << font_family_ << "\"; font-size: " << font_points_ << "pt;"
      << " font-weight: " << (font_bold_ ? "bold" : "normal") << ";"
      << " color: " << ThemeColor(fore_color_) << "; }\n";
  css_->load_from_data(css.str());
}

}  // namespace veloxa
