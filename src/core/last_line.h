// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last line of a text file's bytes: in files where every line replaces
// the one before it, the only line that counts.
#include <optional>
#include <string>
#include <string_view>

namespace veloxa {

// The line SplitLines would give last, decoded as it decodes; nothing when
// the bytes hold no line. Only that line is decoded, however many come
// before it.
std::optional<std::string> LastLine(std::string_view bytes);

}  // namespace veloxa
