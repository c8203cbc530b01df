// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two one-line state files that carry the home page and the last
// address from one run to the next. Every line replaces the one before it,
// so only the last line of a file counts; reading takes just that one.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace veloxa {

inline constexpr const char* kHomePageFile = "C:\\Windows\\System\\homepage.ini";
inline constexpr const char* kLastAddressFile = "C:\\Windows\\System\\last.dll";

// Room for the longest address the program keeps, with its line end and a
// few lines before it; a larger file is refused, so no file can stall the
// start or the main loop.
inline constexpr std::size_t kStateFileReadLimit = 4 * 1024 * 1024;

// The last line of the state file. A missing file has none; a file that is
// refused (not a regular file, too large, unreadable) has none and is
// reported on `errors`, naming the file and the reason.
std::optional<std::string> ReadLastLine(const std::filesystem::path& file, std::ostream& errors);

// ReadLastLine at start: an address the program will not open (longer than
// any it keeps, or one that would run script in a page) is also reported on
// `errors`, once, naming the file and the reason. The line is returned all
// the same: it is what the file holds.
std::optional<std::string> ReadStoredAddress(const std::filesystem::path& file, std::ostream& errors);

}  // namespace veloxa
