// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"
#include "settings/settings_keys.h"

#include <glibmm/miscutils.h>

#include <utility>

namespace veloxa {

namespace {
constexpr std::pair<std::string_view, HardwareAcceleration> kAccelerationNames[] = {
    {"never", HardwareAcceleration::kNever},
    {"on-demand", HardwareAcceleration::kOnDemand},
    {"always", HardwareAcceleration::kAlways},
};
}  // namespace

std::optional<HardwareAcceleration> ParseHardwareAcceleration(std::string_view value) {
  for (const auto& [name, acceleration] : kAccelerationNames) {
    if (value == name) return acceleration;
  }
  return std::nullopt;
}

std::string_view HardwareAccelerationName(HardwareAcceleration acceleration) {
  for (const auto& [name, each] : kAccelerationNames) {
    if (each == acceleration) return name;
  }
  return "never";
}

std::optional<bool> ParseSwitch(std::string_view value) {
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

std::filesystem::path ContentBlockerRulesPath(std::string_view value, const std::filesystem::path& settings_file) {
  if (value.substr(0, 2) == "~/") return std::filesystem::path(Glib::get_home_dir()) / value.substr(2);
  const std::filesystem::path path(value);
  if (path.is_absolute()) return path;
  return settings_file.parent_path() / path;
}

}  // namespace veloxa
