#include "controls/message_box.h"

#include <gtkmm/messagedialog.h>

namespace veloxa {

namespace {
Gtk::MessageType TypeFor(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return Gtk::MESSAGE_INFO;
    case MsgIcon::Warning: return Gtk::MESSAGE_WARNING;
    case MsgIcon::Critical: return Gtk::MESSAGE_ERROR;
    case MsgIcon::None: break;
  }
  return Gtk::MESSAGE_OTHER;
}
}  // namespace

void GtkMessageBoxes::MsgBox(const std::string& text, MsgIcon icon, const std::string& title,
                             Gtk::Window* parent) {
  Gtk::MessageDialog box(text, false, TypeFor(icon), Gtk::BUTTONS_OK, true);
  if (parent) box.set_transient_for(*parent);
  box.set_title(title);
  box.run();
}

}  // namespace veloxa
