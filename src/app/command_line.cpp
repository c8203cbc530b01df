// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "core/address.h"
#include "settings/settings.h"

#include <glib.h>

#include <array>
#include <string_view>

namespace veloxa {

namespace {
struct Option {
  std::string_view name;
  StartRequest::Action action;
};

constexpr std::array<Option, 3> kOptions{{
    {"--help", StartRequest::Action::Help},
    {"--version", StartRequest::Action::Version},
    {"--set-sign-in-password", StartRequest::Action::SetSignInPassword},
}};

StartRequest Refused(std::string why) { return {StartRequest::Action::Refuse, std::nullopt, std::move(why), {}}; }

bool HasScheme(const std::string& argument) {
  char* scheme = g_uri_parse_scheme(argument.c_str());
  g_free(scheme);
  return scheme != nullptr;
}
}  // namespace

std::string AddressOfArgument(const std::string& argument) {
  if (HasScheme(argument)) return argument;
  char* current = g_get_current_dir();
  char* path = g_canonicalize_filename(argument.c_str(), current);
  char* uri = g_filename_to_uri(path, nullptr, nullptr);
  // A path that is no file name the system can write (it is not valid in
  // the file names' encoding) stays as typed: the engine says what it is.
  std::string address = uri ? uri : argument;
  g_free(uri);
  g_free(path);
  g_free(current);
  return address;
}

StartRequest ParseCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  for (const Option& option : kOptions) {
    if (arguments[0] != option.name) continue;
    if (arguments.size() > 1) return Refused(arguments[0] + " takes no arguments, not " + arguments[1]);
    return {option.action, std::nullopt, {}, {}};
  }
  std::vector<std::string> addresses;
  std::optional<HardwareAcceleration> acceleration;
  bool options_end = false;
  for (const std::string& argument : arguments) {
    if (!options_end && argument == "--") {
      options_end = true;
    } else if (!options_end && argument + "=" == kAccelerationOption) {
      return Refused(argument + " takes its value after an equals sign: " + argument + "=never, on-demand or always");
    } else if (!options_end && argument.starts_with(kAccelerationOption)) {
      acceleration = ParseHardwareAcceleration(std::string_view(argument).substr(kAccelerationOption.size()));
      if (!acceleration) return Refused(argument + ": give never, on-demand or always");
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      return Refused("unknown option " + argument);
    } else {
      addresses.push_back(argument);
    }
  }
  if (addresses.empty()) return {StartRequest::Action::Run, std::nullopt, {}, acceleration};
  if (addresses.size() > 1) return Refused("takes one address, not also " + addresses[1]);
  const std::string address = AddressOfArgument(addresses[0]);
  if (address.size() > kMaxAddressLength) return Refused("the address is longer than any the program opens");
  if (RunsScript(address)) return Refused("the address would run script in a page and is not opened");
  return {StartRequest::Action::Run, address, {}, acceleration};
}

}  // namespace veloxa
