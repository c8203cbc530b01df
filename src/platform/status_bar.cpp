#include "platform/status_bar.h"

#include "platform/twips.h"

namespace veloxa {

StatusBar::StatusBar(std::initializer_list<int> panel_widths_twips, int height_twips)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_size_request(-1, TwipsToPixels(height_twips));
  get_accessible()->set_role(Atk::ROLE_STATUSBAR);
  get_accessible()->set_name("Status Bar");
  int number = 1;
  for (int width : panel_widths_twips) {
    auto panel = std::make_unique<Panel>();
    panel->frame.set_shadow_type(Gtk::SHADOW_IN);
    panel->frame.set_size_request(TwipsToPixels(width), -1);
    panel->label.set_xalign(0.0f);
    panel->label.set_ellipsize(Pango::ELLIPSIZE_END);
    panel->label.set_margin_start(2);
    panel->label.get_accessible()->set_name("Panel " + std::to_string(number++));
    panel->frame.add(panel->label);
    pack_start(panel->frame, Gtk::PACK_SHRINK);
    panels_.push_back(std::move(panel));
  }
  show_all_children();
}

std::string StatusBar::PanelText(int number) const {
  return panels_.at(static_cast<std::size_t>(number - 1))->label.get_text();
}

void StatusBar::SetPanelText(int number, const std::string& text) {
  Gtk::Label& label = panels_.at(static_cast<std::size_t>(number - 1))->label;
  if (label.get_text() != text) label.set_text(text);
}

}  // namespace veloxa
