// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find box: a small bar laid over the top edge of the page while the
// user looks for a word in it, or below the match found when it would
// cover that match. Typing searches at once and highlights every
// match; Enter goes to the next match and Shift+Enter to the one before,
// both wrapping at the page's end; Esc closes the box and hands the
// keyboard back to the page. A word the page lacks turns the box red and
// says so. The window places it and passes on F3.
#include "web/web_view.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <optional>

namespace veloxa {

class FindBar : public Gtk::Box {
 public:
  explicit FindBar(WebView& page);
  ~FindBar() override;

  // Shows the box with its text selected, ready to type over, and finds
  // that text again.
  void Open();
  void Close();
  // Open the box when it is closed; otherwise go on from the match found.
  void FindNext();
  void FindPrevious();

  Gtk::Entry& text_box() { return text_; }
  // "Not found", or how many matches the page has.
  Gtk::Label& result() { return result_; }
  static constexpr const char* kNotFound = "Not found";
  // Where the match found lies in the page, while the box is open: the
  // window keeps the box off it.
  const std::optional<Gdk::Rectangle>& match_place() const { return match_place_; }

 private:
  void Search();
  void Text_Change();
  bool Text_KeyPress(GdkEventKey* event);
  void Page_FindResult(unsigned matches);
  void Page_FindMatchPlace(const Gdk::Rectangle& place);
  void ShowNotFound(bool not_found);

  WebView& page_;
  Gtk::Entry text_;
  Gtk::Label result_;
  Gtk::Button previous_, next_, close_;
  sigc::connection find_result_, find_match_place_;
  std::optional<Gdk::Rectangle> match_place_;
  // Whether the text shown has been looked for since the box opened.
  bool searched_ = false;
};

}  // namespace veloxa
