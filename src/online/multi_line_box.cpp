// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/multi_line_box.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/window.h>

namespace veloxa {

bool IsEnter(const GdkEventKey* event) {
  return event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter;
}

MultiLineBox::MultiLineBox() {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  // The scroll bar is part of the box, always there, and fits a box two
  // lines high: the theme's slider is taller than that.
  set_overlay_scrolling(false);
  auto css = Gtk::CssProvider::create();
  css->load_from_data("slider { min-height: 8px; }");
  get_vscrollbar()->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  set_shadow_type(Gtk::SHADOW_IN);
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.set_accepts_tab(false);
  view_.signal_key_press_event().connect(sigc::mem_fun(*this, &MultiLineBox::TypeKey), false);
  add(view_);
}

std::string MultiLineBox::Text() const { return view_.get_buffer()->get_text(); }

void MultiLineBox::SetText(const std::string& text) { view_.get_buffer()->set_text(text); }

bool MultiLineBox::TypeKey(GdkEventKey* event) {
  if (!IsEnter(event)) return false;
  if (event->state & GDK_CONTROL_MASK) {
    view_.get_buffer()->insert_interactive_at_cursor("\n");
    view_.scroll_to(view_.get_buffer()->get_insert());
    return true;
  }
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  return window && window->activate_default();
}

}  // namespace veloxa
