// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/last_line.h"

#include "core/locale_text.h"

namespace veloxa {

std::optional<std::string> LastLine(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  // The final line end belongs to the last line; drop it, then the last
  // line starts after the line end before it.
  if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n")
    bytes.remove_suffix(2);
  else if (bytes.back() == '\r')
    bytes.remove_suffix(1);
  std::size_t start = 0;
  if (const std::size_t cr = bytes.rfind('\r'); cr != std::string_view::npos) {
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return FromLocaleText(bytes.substr(start));
}

}  // namespace veloxa
