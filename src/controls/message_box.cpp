#include "controls/message_box.h"

#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

namespace veloxa {

namespace {
// GTK no longer draws the type's picture in a message box; the theme has
// these in its symbolic set.
const char* IconNameFor(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return "dialog-information-symbolic";
    case MsgIcon::Warning: return "dialog-warning-symbolic";
    case MsgIcon::Critical: return "dialog-error-symbolic";
    case MsgIcon::None: break;
  }
  return nullptr;
}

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
  Gtk::Image picture;
  if (const char* name = IconNameFor(icon)) {
    picture.set_from_icon_name(name, Gtk::ICON_SIZE_DIALOG);
    box.set_image(picture);
    picture.show();
  }
  if (parent) box.set_transient_for(*parent);
  box.set_title(title);
  box.run();
  // A window manager gives the keyboard back to a window of its choice,
  // not always the one the box belonged to.
  box.hide();
  if (parent) parent->present();
}

}  // namespace veloxa
