// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `veloxa --set-sign-in-password`: reads the new sign-in password as one
// line from standard input and stores its hash in the settings file.
#include "settings/settings.h"

#include <unistd.h>

#include <filesystem>
#include <iosfwd>

namespace veloxa {

// When `terminal` is a terminal, the prompt goes to `out` and the typed
// password is not echoed. Returns the process exit status.
int RunSetSignInPassword(std::istream& in, std::ostream& out, std::ostream& err,
                         const std::filesystem::path& file = SettingsFile(), int terminal = STDIN_FILENO);

}  // namespace veloxa
