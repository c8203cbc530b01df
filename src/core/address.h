// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the address box hands the web view is what the user typed: often no
// scheme at all. CompleteAddress turns it into an address the engine loads,
// the way the old browser control read it.
#include <cstddef>
#include <string>
#include <string_view>

namespace veloxa {

// The longest address common browsers accept. A longer one is not
// navigated to, kept in the history or saved as the last address.
inline constexpr std::size_t kMaxAddressLength = 2 * 1024 * 1024;

// Blanks around the text are dropped. Empty text is about:blank; an
// absolute path (also "C:\..." on the program's drive C) is a file: address;
// "host:port/..." and anything else without a scheme get "http://"; an
// address with a scheme is kept as it is, even when the engine will refuse
// it ("http://" alone shows the engine's error page).
std::string CompleteAddress(std::string_view typed);

// True for an address that runs script in the page shown when it is opened
// (a "javascript:" address, read as the engine reads it: blanks and control
// characters before it skipped, tabs and line breaks inside it ignored,
// the scheme in any case).
bool RunsScript(std::string_view address);

}  // namespace veloxa
