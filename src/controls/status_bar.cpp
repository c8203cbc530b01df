// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/status_bar.h"

#include "controls/twips.h"
#include "core/display_text.h"

#include <gtkmm/stylecontext.h>

namespace veloxa {
namespace {

// More than a day of a clock's minutes would hold; the pieces are shaped
// anew after.
constexpr std::size_t kKeptPieces = 256;
constexpr int kTextLeft = 3;
// A clock's text is short; a longer one, such as an address, is drawn whole.
constexpr std::size_t kLongestPiecedText = 64;

// The text before its last run of digits, each digit of that run, and what
// follows it: after the first seconds a new second is drawn from layouts
// shaped before. Shaping joins no ASCII characters, and the program's
// fonts give their figures one width and no kerning, so the pieces drawn
// side by side are the whole text's pixels. Any other text is one piece.
std::vector<std::string> Pieces(const std::string& text) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.size() > kLongestPiecedText) return {text};
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return {text};
  }
  std::size_t end = text.size();
  while (end > 0 && !is_digit(text[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && is_digit(text[start - 1])) --start;
  if (end == 0) return {text};
  std::vector<std::string> pieces;
  if (start > 0) pieces.push_back(text.substr(0, start));
  for (std::size_t digit = start; digit < end; ++digit) pieces.push_back(text.substr(digit, 1));
  if (end < text.size()) pieces.push_back(text.substr(end));
  return pieces;
}

}  // namespace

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

StatusBar::Panel::Panel(StatusBar& bar, int number, int width_px)
    : bar_(bar), number_(number), accessible_(get_accessible()) {
  set_size_request(width_px, -1);
  add_events(Gdk::BUTTON_PRESS_MASK);
  accessible_->set_role(Atk::ROLE_LABEL);
  accessible_->set_description("Panel " + std::to_string(number));
  set_has_tooltip(true);
  signal_query_tooltip().connect(sigc::mem_fun(*this, &Panel::ShowWholeText));
}

void StatusBar::Panel::set_text(const std::string& text) {
  text_ = text;
  accessible_->set_name(text);
  queue_draw();
}

bool StatusBar::Panel::on_button_press_event(GdkEventButton* event) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return false;
  bar_.signal_panel_click(number_);
  return true;
}

// A text cut off at the panel's end shows whole while the pointer rests on
// it: a reason at the end of a long message is otherwise never read.
bool StatusBar::Panel::ShowWholeText(int, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
  if (!layout_ || layout_->get_text() != text_ || !layout_->is_ellipsized()) return false;
  tooltip->set_text(BoundedForDisplay(text_));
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
  pieces_.clear();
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
  if (!DrawPieces(cr, width, height)) DrawWhole(cr, width, height);
  return true;
}

bool StatusBar::Panel::DrawPieces(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
  const std::vector<std::string> pieces = Pieces(text_);
  if (pieces.size() < 2) return false;
  std::vector<const Glib::RefPtr<Pango::Layout>*> layouts;
  int whole_width = 0;
  for (const std::string& piece : pieces) {
    layouts.push_back(&PieceLayout(piece));
    whole_width += (*layouts.back())->get_logical_extents().get_width();
  }
  if (whole_width > (width - 2 * kTextLeft) * Pango::SCALE) return false;
  int text_width = 0, text_height = 0;
  (*layouts.front())->get_pixel_size(text_width, text_height);
  const double top = (height - text_height) / 2.0;
  int left = kTextLeft * Pango::SCALE;
  for (const Glib::RefPtr<Pango::Layout>* layout : layouts) {
    get_style_context()->render_layout(cr, static_cast<double>(left) / Pango::SCALE, top, *layout);
    left += (*layout)->get_logical_extents().get_width();
  }
  return true;
}

const Glib::RefPtr<Pango::Layout>& StatusBar::Panel::PieceLayout(const std::string& piece) {
  if (auto kept = pieces_.find(piece); kept != pieces_.end()) return kept->second;
  if (pieces_.size() >= kKeptPieces) pieces_.clear();
  return pieces_.emplace(piece, create_pango_layout(piece)).first->second;
}

void StatusBar::Panel::DrawWhole(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) {
  if (!layout_) {
    layout_ = create_pango_layout(text_);
    layout_->set_ellipsize(Pango::ELLIPSIZE_END);
  } else if (layout_->get_text() != text_) {
    layout_->set_text(text_);
  }
  if (layout_width_ != width) {
    layout_width_ = width;
    layout_->set_width((width - 2 * kTextLeft) * Pango::SCALE);
  }
  int text_width = 0, text_height = 0;
  layout_->get_pixel_size(text_width, text_height);
  get_style_context()->render_layout(cr, kTextLeft, (height - text_height) / 2.0, layout_);
}

}  // namespace veloxa
