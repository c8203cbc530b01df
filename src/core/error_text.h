// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words a message box uses for a file and for why a call on it failed:
// "Cannot save "/home/ann/a.txt": permission denied." Every message about a
// file is one sentence of that kind.
#include <filesystem>
#include <string>

namespace veloxa {

// The path in double quotes, as typed or chosen.
std::string Quoted(const std::filesystem::path& path);

// Why a call failed with `error` (an errno value), in lower case and
// without a full stop, in words a user knows.
std::string ErrorReason(int error);

}  // namespace veloxa
