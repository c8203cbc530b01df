// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The America Online 4.0 client that the remote drives: all the program
// knows of it is its window title and the keys it is sent.
#include "controls/message_box.h"
#include "x11/keystrokes.h"

#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

// Two blanks between the words, as the client titles its window.
inline constexpr const char* kClientTitle = "America  Online";

// Brings the client's window to the front for the keys that follow and
// names its program. When there is none, says so in a message box over
// `parent` and returns nullopt.
std::optional<ClientProgram> ActivateClient(Keystrokes& keys, MessageBoxes& boxes, Gtk::Window& parent);

// Sends keys to the client's windows alone, without waiting. When they
// cannot be typed, shows `failure` and the reason in a message box over
// `parent` and returns false.
bool SendToClient(Keystrokes& keys, const ClientProgram& client, MessageBoxes& boxes, Gtk::Window& parent,
                  const std::string& key_string, const std::string& failure);

}  // namespace veloxa
