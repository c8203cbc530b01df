// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line asks of the program, once GTK has taken its own
// options (--display) out: one of the program's options, or the main window,
// on an address or on the last one.
#include "core/engine_options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veloxa {

struct StartRequest {
  enum class Action { Run, Help, Version, SetSignInPassword, Refuse };
  Action action = Action::Run;
  // Run: the address the main window opens instead of the last one.
  std::optional<std::string> address;
  // Refuse: why, as one line for the user, without the program's name.
  std::string refusal;
  // Run: how pages are drawn, when the command line says so.
  std::optional<HardwareAcceleration> acceleration;
};

// The option that chooses how pages are drawn, as the program hands it on.
inline constexpr std::string_view kAccelerationOption = "--hardware-acceleration=";

// `arguments` follow the program's name. An option comes alone, but for how
// pages are drawn; one address may follow, or follow "--" when it starts
// with '-'.
StartRequest ParseCommandLine(const std::vector<std::string>& arguments);

// The address an argument names: one with a scheme is kept as it is, any
// other argument is a file's path, relative to the current folder.
std::string AddressOfArgument(const std::string& argument);

}  // namespace veloxa
