// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A status bar of text panels with fixed widths in twips, numbered from 1.
// A panel draws its own text in an X window of its own: a new text is only
// repainted, never laid out again, and repaints that panel alone, so the
// clock ticking in a panel costs no relayout and no redraw of the window.
// A text that changes in its last digits, as a clock's does, is drawn from
// pieces shaped before: a new second shapes no new text.
#include <atkmm/object.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/tooltip.h>
#include <pangomm/layout.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace veloxa {

class StatusBar : public Gtk::Box {
 public:
  StatusBar(std::initializer_list<int> panel_widths_twips, int height_twips);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  std::string PanelText(int number) const;
  // Writing the text a panel already shows does nothing.
  void SetPanelText(int number, const std::string& text);
  // A click of the first mouse button on a panel; it carries the panel's number.
  sigc::signal<void(int)> signal_panel_click;

 private:
  class Panel : public Gtk::DrawingArea {
   public:
    Panel(StatusBar& bar, int number, int width_px);
    const std::string& text() const { return text_; }
    void set_text(const std::string& text);

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    void on_realize() override;
    void on_style_updated() override;
    bool on_button_press_event(GdkEventButton* event) override;

   private:
    bool ShowWholeText(int x, int y, bool keyboard_tooltip, const Glib::RefPtr<Gtk::Tooltip>& tooltip);
    // Draws the text from its pieces' layouts; false when it cannot be
    // drawn so, or does not fit whole.
    bool DrawPieces(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height);
    const Glib::RefPtr<Pango::Layout>& PieceLayout(const std::string& piece);
    void DrawWhole(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height);

    StatusBar& bar_;
    const int number_;
    std::string text_;
    // Kept: looked up for each new text.
    const Glib::RefPtr<Atk::Object> accessible_;
    // The whole text, ellipsized to the panel; laid out again only when
    // the text or the width changes.
    Glib::RefPtr<Pango::Layout> layout_;
    int layout_width_ = -1;
    std::map<std::string, Glib::RefPtr<Pango::Layout>> pieces_;
  };
  std::vector<std::unique_ptr<Panel>> panels_;
};

}  // namespace veloxa
