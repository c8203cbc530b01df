#pragma once
// The program's one web engine context. Its cookies and cache live in the
// program's drive C, where the trail cleaner looks for them:
//   C:\Windows\Cookies\cookies.sqlite           cookies, kept between runs
//   C:\Windows\Temporary Internet Files\        the disk cache, with a
//                                                CACHEDIR.TAG for backup programs
//   C:\Windows\Temporary Internet Files\Site Data\  local storage, databases
// Web processes run sandboxed, and the engine ends one that takes more than
// its memory limit.
#include <webkit2/webkit2.h>

#include <cstdint>

namespace veloxa {

inline constexpr const char* kCookiesFolder = "C:\\Windows\\Cookies";
inline constexpr const char* kCacheFolder = "C:\\Windows\\Temporary Internet Files";
inline constexpr const char* kCookiesFile = "C:\\Windows\\Cookies\\cookies.sqlite";
inline constexpr const char* kSiteDataFolder = "C:\\Windows\\Temporary Internet Files\\Site Data";

// Makes the cookie file and its folder, when missing, the user's alone,
// before the engine makes them as the umask allows.
void CreatePrivateCookieFile();

// The memory, in MiB, that each web process may use; the engine ends a
// process that takes more, and its view reports it stopped. Takes effect
// only when called before the first SharedWebContext(); without it the
// engine's own handling applies, which never ends a process.
void SetWebProcessMemoryLimit(std::uint32_t megabytes);

// Created on first use from DriveCRoot() and kept for the whole run. The
// first call must come before any web view exists.
WebKitWebContext* SharedWebContext();

}  // namespace veloxa
