// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/find_bar.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>

#include <string>

namespace veloxa {
namespace {

constexpr const char* kStyle =
    ".find-bar { background-color: @theme_bg_color; border: 1px solid @borders;"
    " border-top-width: 0; padding: 2px 4px; }"
    ".find-bar entry.not-found { background-color: #ff6666; background-image: none; color: #ffffff; }";
constexpr int kTextChars = 24;

void SetUp(Gtk::Button& button, const char* icon, const char* name) {
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  button.set_relief(Gtk::RELIEF_NONE);
  // The typing goes on in the text box after a click on a button.
  button.set_focus_on_click(false);
  button.set_tooltip_text(name);
  button.get_accessible()->set_name(name);
}

std::string MatchesText(unsigned matches) {
  if (matches > WebView::kMostMatchesCounted)
    return "More than " + std::to_string(WebView::kMostMatchesCounted) + " matches";
  return matches == 1 ? "1 match" : std::to_string(matches) + " matches";
}

}  // namespace

FindBar::FindBar(WebView& page) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), page_(page) {
  auto style = Gtk::CssProvider::create();
  style->load_from_data(kStyle);
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(this), static_cast<Gtk::Widget*>(&text_)})
    part->get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  get_style_context()->add_class("find-bar");
  get_accessible()->set_name("Find in page");
  text_.get_accessible()->set_name("Find");
  text_.set_width_chars(kTextChars);
  // Enter is the next match here, not the window's Go!.
  text_.set_activates_default(false);
  SetUp(previous_, "go-up-symbolic", "Previous match");
  SetUp(next_, "go-down-symbolic", "Next match");
  SetUp(close_, "window-close-symbolic", "Close");
  pack_start(text_, Gtk::PACK_SHRINK);
  pack_start(previous_, Gtk::PACK_SHRINK);
  pack_start(next_, Gtk::PACK_SHRINK);
  pack_start(result_, Gtk::PACK_SHRINK);
  pack_start(close_, Gtk::PACK_SHRINK);
  show_all_children();
  set_no_show_all(true);

  text_.signal_changed().connect(sigc::mem_fun(*this, &FindBar::Text_Change));
  text_.signal_key_press_event().connect(sigc::mem_fun(*this, &FindBar::Text_KeyPress), false);
  previous_.signal_clicked().connect(sigc::mem_fun(*this, &FindBar::FindPrevious));
  next_.signal_clicked().connect(sigc::mem_fun(*this, &FindBar::FindNext));
  close_.signal_clicked().connect(sigc::mem_fun(*this, &FindBar::Close));
  find_result_ = page_.signal_find_result.connect(sigc::mem_fun(*this, &FindBar::Page_FindResult));
  find_match_place_ = page_.signal_find_match_place.connect(sigc::mem_fun(*this, &FindBar::Page_FindMatchPlace));
}

FindBar::~FindBar() {
  find_result_.disconnect();
  find_match_place_.disconnect();
}

void FindBar::Open() {
  show();
  text_.grab_focus();
  // The last search's text, selected, is replaced by the first key typed.
  // Searching it again here would select its match in the page, which
  // takes the primary selection and so deselects the box's text: the
  // user's typing would go on after the old text.
  text_.select_region(0, -1);
  searched_ = false;
}

void FindBar::Close() {
  if (!get_visible()) return;
  hide();
  match_place_.reset();
  page_.EndFind();
  page_.SetFocus();
}

void FindBar::FindNext() {
  if (!get_visible()) {
    Open();
  } else if (text_.get_text_length() > 0) {
    searched_ ? page_.FindNext() : Search();
  }
}

void FindBar::FindPrevious() {
  if (!get_visible()) {
    Open();
  } else if (text_.get_text_length() > 0) {
    searched_ ? page_.FindPrevious() : Search();
  }
}

// The text shown again at the box's opening is looked for at the first
// Enter, from where the user left the page.
void FindBar::Search() {
  searched_ = true;
  page_.Find(text_.get_text());
}

void FindBar::Text_Change() {
  if (text_.get_text_length() > 0) {
    Search();
    return;
  }
  page_.EndFind();
  ShowNotFound(false);
  result_.set_text("");
}

bool FindBar::Text_KeyPress(GdkEventKey* event) {
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      shift ? FindPrevious() : FindNext();
      return true;
    case GDK_KEY_Escape:
      Close();
      return true;
    default:
      return false;
  }
}

// A result that comes after the box was emptied or closed is an old one.
void FindBar::Page_FindResult(unsigned matches) {
  if (!get_visible() || text_.get_text_length() == 0) return;
  ShowNotFound(matches == 0);
  result_.set_text(matches == 0 ? kNotFound : MatchesText(matches));
}

// The window places the box again, off the match.
void FindBar::Page_FindMatchPlace(const Gdk::Rectangle& place) {
  if (!get_visible()) return;
  match_place_ = place;
  queue_resize();
}

void FindBar::ShowNotFound(bool not_found) {
  auto style = text_.get_style_context();
  if (not_found)
    style->add_class("not-found");
  else
    style->remove_class("not-found");
}

}  // namespace veloxa
