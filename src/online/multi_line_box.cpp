#include "online/multi_line_box.h"

#include <gtkmm/window.h>

namespace veloxa {

MultiLineBox::MultiLineBox() {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  set_shadow_type(Gtk::SHADOW_IN);
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.set_accepts_tab(false);
  view_.signal_key_press_event().connect(sigc::mem_fun(*this, &MultiLineBox::TypeKey), false);
  add(view_);
}

std::string MultiLineBox::Text() const { return view_.get_buffer()->get_text(); }

void MultiLineBox::SetText(const std::string& text) { view_.get_buffer()->set_text(text); }

bool MultiLineBox::TypeKey(GdkEventKey* event) {
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
    return false;
  if (event->state & GDK_CONTROL_MASK) {
    view_.get_buffer()->insert_interactive_at_cursor("\n");
    view_.scroll_to(view_.get_buffer()->get_insert());
    return true;
  }
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  return window && window->activate_default();
}

}  // namespace veloxa
