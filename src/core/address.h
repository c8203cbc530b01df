#pragma once
// What the address box hands the web view is what the user typed: often no
// scheme at all. CompleteAddress turns it into an address the engine loads,
// the way the old browser control read it.
#include <string>
#include <string_view>

namespace veloxa {

// Blanks around the text are dropped. Empty text is about:blank; an
// absolute path (also "C:\..." on the program's drive C) is a file: address;
// "host:port/..." and anything else without a scheme get "http://"; an
// address with a scheme is kept as it is, even when the engine will refuse
// it ("http://" alone shows the engine's error page).
std::string CompleteAddress(std::string_view typed);

}  // namespace veloxa
