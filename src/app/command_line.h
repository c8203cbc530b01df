#pragma once
// What the command line asks of the program, once GTK has taken its own
// options (--display) out: one of the program's options, or the main window,
// on an address or on the last one.
#include <optional>
#include <string>
#include <vector>

namespace veloxa {

struct StartRequest {
  enum class Action { Run, Help, Version, SetSignInPassword, Refuse };
  Action action = Action::Run;
  // Run: the address the main window opens instead of the last one.
  std::optional<std::string> address;
  // Refuse: why, as one line for the user, without the program's name.
  std::string refusal;
};

// `arguments` follow the program's name. An option comes alone; one address
// may follow, or follow "--" when it starts with '-'.
StartRequest ParseCommandLine(const std::vector<std::string>& arguments);

// The address an argument names: one with a scheme is kept as it is, any
// other argument is a file's path, relative to the current folder.
std::string AddressOfArgument(const std::string& argument);

}  // namespace veloxa
