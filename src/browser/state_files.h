#pragma once
// The two one-line state files that carry the home page and the last
// address from one run to the next.

namespace veloxa {

inline constexpr const char* kHomePageFile = "C:\\Windows\\System\\homepage.ini";
inline constexpr const char* kLastAddressFile = "C:\\Windows\\System\\last.dll";

}  // namespace veloxa
