#include "online/aol_client.h"

namespace veloxa {

bool ActivateClient(Keystrokes& keys, MessageBoxes& boxes, Gtk::Window& parent) {
  if (keys.ActivateWindowByTitle(kClientTitle)) return true;
  boxes.MsgBox("The America Online window is not open.", MsgIcon::Warning, kAppTitle, &parent);
  return false;
}

bool SendToClient(Keystrokes& keys, MessageBoxes& boxes, Gtk::Window& parent,
                  const std::string& key_string, const std::string& failure) {
  const Status sent = keys.SendKeyString(key_string);
  if (sent) return true;
  boxes.MsgBox(failure + "\n\n" + sent.error(), MsgIcon::Warning, kAppTitle, &parent);
  return false;
}

}  // namespace veloxa
