// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts that come from pages and files and are shown in the window's own
// widgets or handed to the X server: a caption or a status text of many
// megabytes would make the X server refuse the property and every redraw
// lay out the whole text again. Nobody reads past a few thousand characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace veloxa {

inline constexpr std::size_t kDisplayTextLimit = 2048;

// The text when it has at most `limit` characters; otherwise its first
// characters, cut at a character boundary, followed by "...".
std::string BoundedForDisplay(std::string_view utf8, std::size_t limit = kDisplayTextLimit);

}  // namespace veloxa
