// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a program file as a process of its own.
#include "core/status.h"

#include <sys/types.h>

#include <filesystem>

namespace veloxa {

// Runs the file at path itself, with no shell in between: blanks, quotes,
// ";" or "$(...)" in the path are part of the one path. The program gets
// none of our file descriptors beyond 0, 1 and 2, a session of its own and
// default signal handling, and is reaped from the GLib main loop when it
// ends. Returns at once; a path that cannot be run as a program is an
// error with a message for the user.
Status SpawnProgram(const std::filesystem::path& path, pid_t& pid);

}  // namespace veloxa
