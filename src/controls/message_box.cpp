// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/message_box.h"

#include "controls/keyboard_request.h"

#include <gdkmm/window.h>
#include <glib.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

#include <string_view>

namespace veloxa {

namespace {
// GTK no longer draws the type's picture in a message box; the theme has
// these in its symbolic set.
const char* IconNameFor(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return "dialog-information-symbolic";
    case MsgIcon::Warning:
      return "dialog-warning-symbolic";
    case MsgIcon::Critical:
      return "dialog-error-symbolic";
    case MsgIcon::None:
      break;
  }
  return nullptr;
}

// A run of characters without a blank longer than this (a path typed
// whole, a name of thousands of letters) shows its start and its end with
// an ellipsis between: a box as wide as the run, or as tall as the run
// broken into lines, would reach past the screen and take its OK button
// with it. The end of a path is the name the message is about.
constexpr std::size_t kLongestRun = 100;
constexpr std::size_t kRunEndsShown = 45;
// The same for the whole text, which the box breaks into lines of a few
// dozen characters: a text of blanks and short words thousands of
// characters long would make it as tall.
constexpr std::size_t kLongestText = 1200;
constexpr std::size_t kTextEndsShown = 500;

// The first and the last `kept` characters of `text`, with an ellipsis
// between, when it has more than `longest`.
std::string ShortenMiddle(std::string_view text, std::size_t longest, std::size_t kept) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (static_cast<std::size_t>(g_utf8_strlen(begin, end - begin)) <= longest) return std::string(text);
  const char* head_end = g_utf8_offset_to_pointer(begin, static_cast<glong>(kept));
  const char* tail = end;
  for (std::size_t i = 0; i < kept; ++i) tail = g_utf8_find_prev_char(begin, tail);
  return std::string(begin, head_end) + "\u2026" + std::string(tail, end);
}

// A file name in the text need not be valid UTF-8; the box shows what it
// can of it.
std::string Shown(const std::string& raw) {
  gchar* valid = g_utf8_make_valid(raw.c_str(), static_cast<gssize>(raw.size()));
  const std::string text = valid;
  g_free(valid);
  std::string shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t run_end = text.find_first_of(" \n\t", at);
    const std::size_t end = run_end == std::string::npos ? text.size() : run_end;
    shown += ShortenMiddle(std::string_view(text).substr(at, end - at), kLongestRun, kRunEndsShown);
    if (end == text.size()) break;
    shown.push_back(text[end]);
    at = end + 1;
  }
  return ShortenMiddle(shown, kLongestText, kTextEndsShown);
}

// A box has its OK button and a close box, nothing more. Openbox offers to
// minimize a dialog whatever its Motif hints say; the window type it,
// xfwm4 and metacity all draw with a close box alone is this one. The
// hints go on the window once it exists, where GTK does not set them again.
//
// Metacity gives no keyboard to a window of this type when it opens, and
// none to one that asks for it with the time of the key that opened it,
// which the window that had the keyboard saw last: once shown, the box asks
// with the X server's time.
void CloseBoxAlone(Gtk::Window& box) {
  box.set_type_hint(Gdk::WINDOW_TYPE_HINT_MENU);
  box.signal_realize().connect(
      [&box] {
        box.get_window()->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
        box.get_window()->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_CLOSE);
      },
      true);
  box.signal_map_event().connect(
      [&box](GdkEventAny*) {
        AskForKeyboardNow(box);
        return false;
      },
      true);
}

Gtk::MessageType TypeFor(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return Gtk::MESSAGE_INFO;
    case MsgIcon::Warning:
      return Gtk::MESSAGE_WARNING;
    case MsgIcon::Critical:
      return Gtk::MESSAGE_ERROR;
    case MsgIcon::None:
      break;
  }
  return Gtk::MESSAGE_OTHER;
}

// Runs the box and gives its response.
int RunBox(Gtk::MessageDialog& box, MsgIcon icon, const std::string& title, Gtk::Window* parent) {
  Gtk::Image picture;
  if (const char* name = IconNameFor(icon)) {
    picture.set_from_icon_name(name, Gtk::ICON_SIZE_DIALOG);
    box.set_image(picture);
    picture.show();
  }
  if (parent) box.set_transient_for(*parent);
  box.set_title(title);
  CloseBoxAlone(box);
  const int response = box.run();
  // A window manager gives the keyboard back to a window of its choice,
  // not always the one the box belonged to.
  box.hide();
  if (parent) parent->present();
  return response;
}
}  // namespace

void GtkMessageBoxes::MsgBox(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window* parent) {
  Gtk::MessageDialog box(Shown(text), false, TypeFor(icon), Gtk::BUTTONS_OK, true);
  RunBox(box, icon, title, parent);
}

bool GtkMessageBoxes::AskYesNo(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window* parent) {
  Gtk::MessageDialog box(Shown(text), false, TypeFor(icon), Gtk::BUTTONS_YES_NO, true);
  // Enter alone must not end what the user asked to keep.
  box.set_default_response(Gtk::RESPONSE_NO);
  return RunBox(box, icon, title, parent) == Gtk::RESPONSE_YES;
}

}  // namespace veloxa
