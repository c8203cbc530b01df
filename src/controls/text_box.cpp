#include "controls/text_box.h"

#include <glibmm/ustring.h>

#include <cstdio>
#include <locale>
#include <sstream>

namespace veloxa {

namespace {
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
}  // namespace

TextBox::TextBox() {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  // The bar is always there, as the box's own, not drawn over the text.
  set_overlay_scrolling(false);
  set_shadow_type(Gtk::SHADOW_IN);
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.get_style_context()->add_provider(font_css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  view_.signal_key_press_event().connect(sigc::mem_fun(*this, &TextBox::TypeLineBreak), false);
  add(view_);
}

std::string TextBox::Text() const {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string result(text);
  g_free(text);
  return result;
}

void TextBox::SetText(const std::string& text) {
  // Straight from the bytes: a long text is not copied on the way.
  gtk_text_buffer_set_text(view_.get_buffer()->gobj(), text.data(), static_cast<int>(text.size()));
}

void TextBox::SetFont(const std::string& face, double points) {
  if (face == face_ && points == points_) return;
  face_ = face;
  points_ = points;
  std::ostringstream css;
  css.imbue(std::locale::classic());
  css << "textview {";
  if (!face.empty()) css << " font-family: " << CssString(face) << ";";
  css << " font-size: " << points << "pt; }";
  font_css_->load_from_data(css.str());
}

bool TextBox::TypeLineBreak(GdkEventKey* event) {
  const bool enter =
      event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter;
  if (!enter || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) || !view_.get_editable()) return false;
  auto buffer = view_.get_buffer();
  buffer->begin_user_action();
  buffer->erase_selection(true, true);
  buffer->insert_interactive_at_cursor("\r\n", true);
  buffer->end_user_action();
  view_.scroll_to(buffer->get_insert());
  return true;
}

}  // namespace veloxa
