// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one web engine context. Its cookies and cache live in the
// program's drive C, where the trail cleaner looks for them:
//   C:\Windows\Cookies\cookies.sqlite           cookies, kept between runs
//   C:\Windows\Temporary Internet Files\        the disk cache, with a
//                                                CACHEDIR.TAG for backup programs
//   C:\Windows\Temporary Internet Files\Site Data\  local storage, databases
// Web processes run sandboxed, and the engine ends one that takes more than
// its memory limit. Its tracking prevention is on: the engine learns which
// sites follow the user across others and keeps their cookies from it.
#include "core/engine_options.h"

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
// process that takes more, and its view reports it stopped. A web view
// given a WebProcessWatchdog of the same limit has it enforced within a
// second (web_process_watchdog.h). Takes effect
// only when called before the first SharedWebContext(); without it the
// engine's own handling applies, which never ends a process.
void SetWebProcessMemoryLimit(std::uint32_t megabytes);

// How each web view made from now on is set up. The spell checking is the
// context's, and changes for the views made before too.
void SetEngineOptions(const EngineOptions& options);
const EngineOptions& CurrentEngineOptions();

// Created on first use from DriveCRoot() and kept for the whole run. The
// first call must come before any web view exists.
WebKitWebContext* SharedWebContext();

}  // namespace veloxa
