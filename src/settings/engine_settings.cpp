#include "settings/settings.h"
#include "settings/settings_keys.h"

#include <glibmm/miscutils.h>

namespace veloxa {

std::optional<HardwareAcceleration> ParseHardwareAcceleration(std::string_view value) {
  if (value == "never") return HardwareAcceleration::kNever;
  if (value == "on-demand") return HardwareAcceleration::kOnDemand;
  if (value == "always") return HardwareAcceleration::kAlways;
  return std::nullopt;
}

std::optional<bool> ParseSwitch(std::string_view value) {
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

std::filesystem::path ContentBlockerRulesPath(std::string_view value,
                                              const std::filesystem::path& settings_file) {
  if (value.substr(0, 2) == "~/") return std::filesystem::path(Glib::get_home_dir()) / value.substr(2);
  const std::filesystem::path path(value);
  if (path.is_absolute()) return path;
  return settings_file.parent_path() / path;
}

}  // namespace veloxa
