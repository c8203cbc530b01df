// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which program file a path typed to start a program names.
#include "core/status.h"

#include <filesystem>
#include <string_view>

namespace veloxa {

// A bare name ("xterm": no slash, no backslash, no drive) is looked up in
// the folders of PATH, in their order, as a shell looks up a command: the
// first regular file there that may be run. Only the entries of PATH that
// are whole paths count: an empty or relative entry names the folder the
// program was started in, which the user never meant. Without PATH, the
// system's default list is searched.
//
// Any other path is taken as the file services take it (ToHostPath): a
// path on drive C or a whole host path, named as it stands whether or not
// a program is there; a relative path and another drive are refused with
// the file services' messages.
Status FindProgram(std::string_view typed, std::filesystem::path& program);

}  // namespace veloxa
