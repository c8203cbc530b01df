// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multi-line text box with a vertical scroll bar only: long lines wrap at
// words, and every line break the user types or pastes (Enter with any
// modifier, a pasted LF, CR, CR LF, U+2028 or U+2029) is a CR LF, as the
// program's text files end their lines, so a text typed, saved and opened
// again comes back the same. Tab goes on to the next control and Ctrl+Tab types a tab. One
// face and size apply to the whole text.
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace veloxa {

class TextBox : public Gtk::ScrolledWindow {
 public:
  TextBox();
  ~TextBox() override;

  std::string Text();
  // A long text shows its beginning at once and the rest a slice at a time
  // while the window goes on drawing; Text() is the whole text all the
  // same. The user's first key or click in the box takes the rest in before
  // it is handled, so no edit lands in a text that is not all there, and
  // until then the box takes no edit. The text goes in as it is: a lone LF
  // in it stays one. A line longer than a few pages is shown as paragraphs
  // of that length, each but the last ending in a break of the box's own
  // after a blank: laid out whole, one long paragraph froze the window for
  // as long as GTK took to shape all of it. Text() leaves those breaks
  // out (text typed next to one does not take its tag), as do copying and
  // cutting, and Backspace or Delete on one takes the character beyond it.
  void SetText(std::string text);
  // The same for a text in slices (each valid UTF-8, none ending between a
  // CR and its LF), each let go once it is in the box.
  void SetText(std::deque<std::string> slices);

  // An empty face leaves the choice to the font system, as does a face that
  // is not installed. Setting the font that is set already costs nothing,
  // so a long text is not laid out again for it.
  void SetFont(const std::string& face, double points);

  // Where the text is typed and shown.
  Gtk::TextView& view() { return view_; }

 private:
  bool TypeKey(GdkEventKey* event);
  bool TakeClick(GdkEventButton* event);
  void CaretMoved(const Gtk::TextBuffer::iterator& at, const Glib::RefPtr<Gtk::TextBuffer::Mark>& mark);
  bool ShowCaret(const Glib::RefPtr<Gdk::FrameClock>& clock);
  bool InsertPiece();
  void AppendFileText(std::string_view text);
  void AppendSoftBreak();
  bool InsertSlice();
  void InsertRest();
  static void InsertTyped(GtkTextBuffer* buffer, GtkTextIter* at, gchar* text, gint length, gpointer self);
  std::string TextBetween(GtkTextIter start, const GtkTextIter& end);
  bool HasSoftBreak(const GtkTextIter& start, const GtkTextIter& end);
  bool CopyWithoutSoftBreaks(GtkTextIter* start, GtkTextIter* end);
  static void CopySelection(GtkTextView* view, gpointer self);
  static void CutSelection(GtkTextView* view, gpointer self);
  static void DeleteTyped(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end, gpointer self);

  Gtk::TextView view_;
  Glib::RefPtr<Gtk::CssProvider> font_css_ = Gtk::CssProvider::create();
  std::string face_;
  double points_ = 0;
  // The part of the text set last that is not in the box yet: the slices
  // from where the first one's part in the box ends.
  std::deque<std::string> pending_;
  std::size_t pending_from_ = 0;
  // Whether the pending text has lines to break, and how long the box's
  // last line is since its last break.
  bool long_lines_ = false;
  std::size_t last_line_bytes_ = 0;
  // The breaks of the box's own in long lines.
  GtkTextTag* soft_break_ = nullptr;
  sigc::connection inserting_;
  // The tick that brings the caret into sight, and where it last scrolled.
  guint showing_caret_ = 0;
  std::optional<double> caret_scroll_;
  // Whether the box took edits before the rest of the text was pending.
  bool editable_ = true;
  // Set while SetText's own text goes in, which keeps its line ends.
  bool taking_file_text_ = false;
};

}  // namespace veloxa
