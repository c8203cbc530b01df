// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/text_box.h"

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <glibmm/ustring.h>

#include <cstdio>
#include <cstring>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

namespace veloxa {

namespace {
// About a frame's work for the text buffer: the window draws and takes
// input between slices.
constexpr std::size_t kSliceBytes = 1024 * 1024;
// Above the text view's own layout work, below drawing.
constexpr int kSlicePriority = GDK_PRIORITY_REDRAW + 1;
// Text is read out of the buffer this many lines at a time.
constexpr int kCopyLines = 4096;

// A face name the user typed, as a CSS string that cannot end early: every
// character but letters and digits goes as a hexadecimal escape, ended by
// the blank that CSS takes as part of it.
std::string CssString(const std::string& text) {
  std::string css = "\"";
  for (gunichar c : Glib::ustring(text)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      css.push_back(static_cast<char>(c));
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\%06X ", c);
      css += escape;
    }
  }
  return css + "\"";
}

// A paragraph GTK lays out in a few milliseconds, which many pages of the
// box show: a longer line is broken into paragraphs of this length.
constexpr std::size_t kLongLine = 64 * 1024;
// How far back from there a break looks for a blank to follow.
constexpr std::size_t kBlankSearch = 200;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

struct TextShape {
  // A word longer than many lines: laid out by words, a line of it takes as
  // long as the rest of the word, so it would take minutes where by
  // characters it takes a moment.
  bool long_word = false;
  bool long_line = false;
};

// Only a stretch of at least kLongWord bytes between two LFs can hold a
// long word or line, so the rest is passed over a line at a time. Every
// line end holds an LF but a lone CR, which at worst makes a line look
// longer than it is.
TextShape ShapeOf(const std::deque<std::string>& slices) {
  constexpr std::size_t kLongWord = 1000;
  TextShape shape;
  std::size_t word = 0;
  std::size_t line = 0;
  for (const std::string& slice : slices) {
    std::string_view rest = slice;
    while (!rest.empty()) {
      const auto* lf = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
      const std::size_t stretch = lf ? static_cast<std::size_t>(lf - rest.data()) : rest.size();
      if (line + stretch >= kLongWord) {
        for (char c : rest.substr(0, stretch)) {
          line = IsLineBreak(c) ? 0 : line + 1;
          word = c == ' ' || c == '\t' || IsLineBreak(c) ? 0 : word + 1;
          shape.long_word |= word >= kLongWord;
          shape.long_line |= line > kLongLine;
        }
        if (shape.long_word && shape.long_line) return shape;
      } else if (!lf) {
        const std::string_view tail = rest.substr(0, stretch);
        const std::size_t line_stop = tail.find_last_of("\r\n");
        const std::size_t word_stop = tail.find_last_of(" \t\r\n");
        line = line_stop == std::string_view::npos ? line + stretch : stretch - line_stop - 1;
        word = word_stop == std::string_view::npos ? word + stretch : stretch - word_stop - 1;
      }
      if (!lf) break;
      rest.remove_prefix(stretch + 1);
      line = 0;
      word = 0;
    }
  }
  return shape;
}

// Where a piece of the slice that starts at `from` ends: `kSliceBytes` on
// at a character's start, never between CR and LF, or at the slice's end
// when less than two pieces are left.
std::size_t PieceEnd(const std::string& slice, std::size_t from) {
  if (slice.size() - from < 2 * kSliceBytes) return slice.size();
  std::size_t end = from + kSliceBytes;
  while ((static_cast<unsigned char>(slice[end]) & 0xC0) == 0x80) --end;
  if (slice[end - 1] == '\r' && slice[end] == '\n') --end;
  return end;
}
// The length of the line break at `at`, 0 where there is none: CR LF, a
// lone CR or LF, or the line and paragraph separators U+2028 and U+2029,
// which the box shows as line breaks too (text pasted from web pages and
// word processors holds them) and which no code page holds.
std::size_t BreakAt(std::string_view text, std::size_t at) {
  if (text.compare(at, 2, "\r\n") == 0) return 2;
  if (text[at] == '\r' || text[at] == '\n') return 1;
  if (text.compare(at, 3, "\u2028") == 0 || text.compare(at, 3, "\u2029") == 0) return 3;
  return 0;
}

// A text the user typed or pasted with every line break as CR LF, or
// nothing when it has none of another kind.
std::optional<std::string> WithCrLf(std::string_view text) {
  bool other = false;
  for (std::size_t i = 0; i < text.size() && !other; ++i) {
    const std::size_t length = BreakAt(text, i);
    other = length != 0 && text.compare(i, length, "\r\n") != 0;
    if (length > 1) i += length - 1;
  }
  if (!other) return std::nullopt;
  std::string fixed;
  fixed.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = BreakAt(text, i);
    if (length == 0) {
      fixed.push_back(text[i++]);
      continue;
    }
    fixed += "\r\n";
    i += length;
  }
  return fixed;
}
}  // namespace

TextBox::TextBox() {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  // The bar is always there, as the box's own, not drawn over the text.
  set_overlay_scrolling(false);
  set_shadow_type(Gtk::SHADOW_IN);
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.get_style_context()->add_provider(font_css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  view_.set_accepts_tab(false);
  view_.signal_key_press_event().connect(sigc::mem_fun(*this, &TextBox::TypeKey), false);
  view_.signal_button_press_event().connect(sigc::mem_fun(*this, &TextBox::TakeClick), false);
  // Before the buffer's own handler, which inserts the text as it came.
  g_signal_connect(view_.get_buffer()->gobj(), "insert-text", G_CALLBACK(&TextBox::InsertTyped), this);
  g_signal_connect(view_.get_buffer()->gobj(), "delete-range", G_CALLBACK(&TextBox::DeleteTyped), this);
  g_signal_connect(view_.gobj(), "copy-clipboard", G_CALLBACK(&TextBox::CopySelection), this);
  g_signal_connect(view_.gobj(), "cut-clipboard", G_CALLBACK(&TextBox::CutSelection), this);
  soft_break_ = gtk_text_buffer_create_tag(view_.get_buffer()->gobj(), nullptr, nullptr);
  view_.get_buffer()->signal_mark_set().connect(sigc::mem_fun(*this, &TextBox::CaretMoved));
  add(view_);
}

TextBox::~TextBox() {
  inserting_.disconnect();
  if (showing_caret_ != 0) view_.remove_tick_callback(showing_caret_);
  g_signal_handlers_disconnect_by_data(view_.get_buffer()->gobj(), this);
}

std::string TextBox::Text() {
  InsertRest();
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(view_.get_buffer()->gobj(), &start, &end);
  return TextBetween(start, end);
}

// A piece at a time, so a long text is not held twice over, and each piece
// ends at a break of the box's own, which is left out.
std::string TextBox::TextBetween(GtkTextIter start, const GtkTextIter& end) {
  GtkTextBuffer* buffer = view_.get_buffer()->gobj();
  std::string text;
  text.reserve(static_cast<std::size_t>(gtk_text_iter_get_offset(&end) - gtk_text_iter_get_offset(&start)));
  while (true) {
    while (gtk_text_iter_has_tag(&start, soft_break_) && gtk_text_iter_compare(&start, &end) < 0)
      gtk_text_iter_forward_char(&start);
    if (gtk_text_iter_compare(&start, &end) >= 0) break;
    GtkTextIter piece_end = start;
    gtk_text_iter_forward_lines(&piece_end, kCopyLines);
    GtkTextIter soft_break = start;
    if (gtk_text_iter_forward_to_tag_toggle(&soft_break, soft_break_) &&
        gtk_text_iter_compare(&soft_break, &piece_end) < 0)
      piece_end = soft_break;
    if (gtk_text_iter_compare(&piece_end, &end) > 0) piece_end = end;
    gchar* piece = gtk_text_buffer_get_text(buffer, &start, &piece_end, TRUE);
    text += piece;
    g_free(piece);
    start = piece_end;
  }
  return text;
}

bool TextBox::HasSoftBreak(const GtkTextIter& start, const GtkTextIter& end) {
  GtkTextIter soft_break = start;
  return gtk_text_iter_has_tag(&soft_break, soft_break_) ||
         (gtk_text_iter_forward_to_tag_toggle(&soft_break, soft_break_) &&
          gtk_text_iter_compare(&soft_break, &end) < 0);
}

void TextBox::SetText(std::string text) {
  std::deque<std::string> slices;
  slices.push_back(std::move(text));
  SetText(std::move(slices));
}

void TextBox::SetText(std::deque<std::string> slices) {
  if (inserting_.connected()) view_.set_editable(editable_);
  inserting_.disconnect();
  std::erase_if(slices, [](const std::string& slice) { return slice.empty(); });
  pending_ = std::move(slices);
  pending_from_ = 0;
  const TextShape shape = ShapeOf(pending_);
  view_.set_wrap_mode(shape.long_word ? Gtk::WRAP_CHAR : Gtk::WRAP_WORD_CHAR);
  long_lines_ = shape.long_line;
  last_line_bytes_ = 0;
  gtk_text_buffer_set_text(view_.get_buffer()->gobj(), "", 0);
  if (pending_.empty() || !InsertPiece()) return;
  editable_ = view_.get_editable();
  view_.set_editable(false);
  inserting_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &TextBox::InsertSlice), kSlicePriority);
}

// Puts the next piece of the pending text at the end of the box, straight
// from its slice; says whether any is left.
bool TextBox::InsertPiece() {
  GtkTextBuffer* buffer = view_.get_buffer()->gobj();
  const std::string& slice = pending_.front();
  const std::size_t end = PieceEnd(slice, pending_from_);
  taking_file_text_ = true;
  if (long_lines_) {
    AppendFileText(std::string_view(slice).substr(pending_from_, end - pending_from_));
  } else {
    GtkTextIter at;
    gtk_text_buffer_get_end_iter(buffer, &at);
    gtk_text_buffer_insert(buffer, &at, slice.data() + pending_from_, static_cast<int>(end - pending_from_));
  }
  taking_file_text_ = false;
  pending_from_ = end;
  if (pending_from_ == slice.size()) {
    pending_.pop_front();
    pending_from_ = 0;
  }
  return !pending_.empty();
}

// Appends the text, with a break of the box's own wherever a line would
// grow past kLongLine: after the last blank before that, or else at the
// start of a character.
void TextBox::AppendFileText(std::string_view text) {
  GtkTextBuffer* buffer = view_.get_buffer()->gobj();
  while (!text.empty()) {
    std::size_t line = last_line_bytes_;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
      if (IsLineBreak(text[at]))
        line = 0;
      else if (line == kLongLine)
        break;
      else
        ++line;
    }
    std::size_t cut = at;
    if (at < text.size()) {
      const std::string_view before = text.substr(0, at).substr(at > kBlankSearch ? at - kBlankSearch : 0);
      const std::size_t blank = before.rfind(' ');
      if (blank != std::string_view::npos)
        cut = at - before.size() + blank + 1;
      else
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_insert(buffer, &end, text.data(), static_cast<int>(cut));
    last_line_bytes_ = line;
    text.remove_prefix(cut);
    if (!text.empty()) AppendSoftBreak();
  }
}

void TextBox::AppendSoftBreak() {
  GtkTextBuffer* buffer = view_.get_buffer()->gobj();
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  gtk_text_buffer_insert_with_tags(buffer, &end, "\n", 1, soft_break_, nullptr);
  last_line_bytes_ = 0;
}

bool TextBox::InsertSlice() {
  if (InsertPiece()) return true;
  view_.set_editable(editable_);
  return false;
}

void TextBox::InsertRest() {
  if (!inserting_.connected()) return;
  inserting_.disconnect();
  while (InsertSlice()) {
  }
}

// The view scrolls to the caret in steps, a frame at a time, and a step
// is dropped whenever it measures more lines above what it shows: in a
// long text of lines that wrap, Ctrl+End went to a page in the middle and
// stayed there, and what was typed next was out of sight. A caret that
// moved out of sight is brought into it at the next frame, in one move.
void TextBox::CaretMoved(const Gtk::TextBuffer::iterator&, const Glib::RefPtr<Gtk::TextBuffer::Mark>& mark) {
  if (mark != view_.get_buffer()->get_insert() || showing_caret_ != 0) return;
  caret_scroll_.reset();
  showing_caret_ = view_.add_tick_callback(sigc::mem_fun(*this, &TextBox::ShowCaret));
}

bool TextBox::ShowCaret(const Glib::RefPtr<Gdk::FrameClock>&) {
  Gdk::Rectangle caret, visible;
  view_.get_iter_location(view_.get_buffer()->get_insert()->get_iter(), caret);
  view_.get_visible_rect(visible);
  auto bar = view_.get_vadjustment();
  // Shown, or a move that could not show it (the bar is at its end).
  const bool in_sight =
      caret.get_y() + caret.get_height() > visible.get_y() && caret.get_y() < visible.get_y() + visible.get_height();
  if (visible.get_height() == 0 || in_sight || caret_scroll_ == bar->get_value()) {
    showing_caret_ = 0;
    return false;
  }
  const int off = caret.get_y() < visible.get_y()
                      ? caret.get_y() - visible.get_y()
                      : caret.get_y() + caret.get_height() - (visible.get_y() + visible.get_height());
  bar->set_value(bar->get_value() + off);
  caret_scroll_ = bar->get_value();
  return true;
}

void TextBox::InsertTyped(GtkTextBuffer* buffer, GtkTextIter* at, gchar* text, gint length, gpointer self) {
  if (static_cast<TextBox*>(self)->taking_file_text_) return;
  const auto fixed = WithCrLf(std::string_view(text, static_cast<std::size_t>(length)));
  if (!fixed) return;
  g_signal_stop_emission_by_name(buffer, "insert-text");
  // Inserted through the same iterator, which then points after the text,
  // as the caller expects of the insertion it asked for.
  gtk_text_buffer_insert(buffer, at, fixed->data(), static_cast<int>(fixed->size()));
}

// What is copied of a selection across a break of the box's own is the
// text without it; elsewhere GTK copies as it does.
void TextBox::CopySelection(GtkTextView* view, gpointer self) {
  GtkTextIter start, end;
  if (!static_cast<TextBox*>(self)->CopyWithoutSoftBreaks(&start, &end)) return;
  g_signal_stop_emission_by_name(view, "copy-clipboard");
}

void TextBox::CutSelection(GtkTextView* view, gpointer self) {
  GtkTextIter start, end;
  if (!static_cast<TextBox*>(self)->CopyWithoutSoftBreaks(&start, &end)) return;
  g_signal_stop_emission_by_name(view, "cut-clipboard");
  gtk_text_buffer_delete_interactive(gtk_text_view_get_buffer(view), &start, &end, gtk_text_view_get_editable(view));
}

// Puts the selection on the clipboard when it holds a break of the box's
// own, and says whether it did; `start` and `end` are the selection's.
bool TextBox::CopyWithoutSoftBreaks(GtkTextIter* start, GtkTextIter* end) {
  if (!gtk_text_buffer_get_selection_bounds(view_.get_buffer()->gobj(), start, end) || !HasSoftBreak(*start, *end))
    return false;
  const std::string text = TextBetween(*start, *end);
  gtk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(view_.gobj()), GDK_SELECTION_CLIPBOARD), text.data(),
                         static_cast<gint>(text.size()));
  return true;
}

// A break of the box's own is no character of the text: Backspace or
// Delete on it alone takes the character beyond it with it. A selection
// of it alone goes as it is.
void TextBox::DeleteTyped(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end, gpointer self) {
  auto* box = static_cast<TextBox*>(self);
  GtkTextIter after = *start;
  gtk_text_iter_forward_char(&after);
  if (!gtk_text_iter_equal(&after, end) || !gtk_text_iter_has_tag(start, box->soft_break_)) return;
  GtkTextIter selection_start, selection_end;
  if (gtk_text_buffer_get_selection_bounds(buffer, &selection_start, &selection_end)) return;
  GtkTextIter caret;
  gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
  if (gtk_text_iter_equal(&caret, end))
    gtk_text_iter_backward_char(start);
  else
    gtk_text_iter_forward_char(end);
}

void TextBox::SetFont(const std::string& face, double points) {
  if (face == face_ && points == points_) return;
  face_ = face;
  points_ = points;
  std::ostringstream css;
  css.imbue(std::locale::classic());
  // The text node too: it would take the window's font before the view's.
  css << "textview, textview text {";
  if (!face.empty()) css << " font-family: " << CssString(face) << ";";
  css << " font-size: " << points << "pt; }";
  font_css_->load_from_data(css.str());
}

bool TextBox::TypeKey(GdkEventKey* event) {
  InsertRest();
  const guint modifiers = event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK);
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab;
  if (!tab || modifiers != GDK_CONTROL_MASK || !view_.get_editable()) return false;
  auto buffer = view_.get_buffer();
  buffer->begin_user_action();
  buffer->erase_selection(true, true);
  buffer->insert_interactive_at_cursor("\t", true);
  buffer->end_user_action();
  view_.scroll_to(buffer->get_insert());
  return true;
}

bool TextBox::TakeClick(GdkEventButton*) {
  InsertRest();
  return false;
}

}  // namespace veloxa
