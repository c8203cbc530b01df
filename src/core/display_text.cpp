// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display_text.h"

#include <glib.h>

namespace veloxa {

std::string BoundedForDisplay(std::string_view utf8, std::size_t limit) {
  // Bytes bound characters from above: a short text needs no walk.
  if (utf8.size() <= limit) return std::string(utf8);
  const char* start = utf8.data();
  const char* end = start + utf8.size();
  const char* cut = start;
  for (std::size_t count = 0; count < limit && cut < end; ++count) {
    const char* next = g_utf8_find_next_char(cut, end);
    cut = next ? next : end;
  }
  if (cut == end) return std::string(utf8);
  return std::string(start, cut) + "...";
}

}  // namespace veloxa
