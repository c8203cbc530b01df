// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/status_bar.h"

#include "controls/twips.h"

#include <gtkmm/stylecontext.h>

namespace veloxa {

StatusBar::StatusBar(std::initializer_list<int> panel_widths_twips, int height_twips)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_size_request(-1, TwipsToPixels(height_twips));
  get_accessible()->set_role(Atk::ROLE_STATUSBAR);
  get_accessible()->set_name("Status Bar");
  int number = 1;
  for (int width : panel_widths_twips) {
    panels_.push_back(std::make_unique<Panel>(*this, number++, TwipsToPixels(width)));
    pack_start(*panels_.back(), Gtk::PACK_SHRINK);
  }
  show_all_children();
}

std::string StatusBar::PanelText(int number) const { return panels_.at(static_cast<std::size_t>(number - 1))->text(); }

void StatusBar::SetPanelText(int number, const std::string& text) {
  Panel& panel = *panels_.at(static_cast<std::size_t>(number - 1));
  if (panel.text() != text) panel.set_text(text);
}

StatusBar::Panel::Panel(StatusBar& bar, int number, int width_px) : bar_(bar), number_(number) {
  set_size_request(width_px, -1);
  add_events(Gdk::BUTTON_PRESS_MASK);
  get_accessible()->set_role(Atk::ROLE_LABEL);
  get_accessible()->set_description("Panel " + std::to_string(number));
}

void StatusBar::Panel::set_text(const std::string& text) {
  text_ = text;
  if (layout_) layout_->set_text(text_);
  get_accessible()->set_name(text);
  queue_draw();
}

bool StatusBar::Panel::on_button_press_event(GdkEventButton* event) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return false;
  bar_.signal_panel_click(number_);
  return true;
}

// A panel of its own X window is redrawn alone: a new text redraws neither
// the window's other controls nor its background around the panel.
void StatusBar::Panel::on_realize() {
  Gtk::DrawingArea::on_realize();
  get_window()->ensure_native();
}

// A new font or theme needs a new layout.
void StatusBar::Panel::on_style_updated() {
  Gtk::DrawingArea::on_style_updated();
  layout_.reset();
  layout_width_ = -1;
}

bool StatusBar::Panel::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  // Its own window shows nothing of the window behind it, not even the
  // background, until drawn.
  get_toplevel()->get_style_context()->render_background(cr, 0, 0, width, height);
  // A sunken panel, as status bar panels are drawn.
  cr->set_source_rgb(0.6, 0.6, 0.6);
  cr->set_line_width(1.0);
  cr->rectangle(0.5, 0.5, width - 1.0, height - 1.0);
  cr->stroke();
  if (!layout_) {
    layout_ = create_pango_layout(text_);
    layout_->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  if (layout_width_ != width) {
    layout_width_ = width;
    layout_->set_width((width - 6) * Pango::SCALE);
  }
  int text_width = 0, text_height = 0;
  layout_->get_pixel_size(text_width, text_height);
  get_style_context()->render_layout(cr, 3, (height - text_height) / 2.0, layout_);
  return true;
}

}  // namespace veloxa
