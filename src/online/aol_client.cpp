// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/aol_client.h"

namespace veloxa {

std::optional<ClientProgram> ActivateClient(Keystrokes& keys, MessageBoxes& boxes, Gtk::Window& parent) {
  auto client = keys.ActivateClientByTitle(kClientTitle);
  if (!client) boxes.MsgBox("The America Online window is not open.", MsgIcon::Warning, kAppTitle, &parent);
  return client;
}

bool SendToClient(Keystrokes& keys, const ClientProgram& client, MessageBoxes& boxes, Gtk::Window& parent,
                  const std::string& key_string, const std::string& failure) {
  const TypedKeys sent = keys.SendKeyStringTo(client, key_string);
  if (sent.status) return true;
  boxes.MsgBox(failure + "\n\n" + sent.status.error(), MsgIcon::Warning, kAppTitle, &parent);
  return false;
}

}  // namespace veloxa
