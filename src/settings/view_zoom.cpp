// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"
#include "settings/settings_keys.h"

#include <charconv>

namespace veloxa {

std::optional<std::uint32_t> ParseZoomPercent(std::string_view value) {
  std::uint32_t percent = 0;
  const char* end = value.data() + value.size();
  // from_chars takes no sign, blank or base prefix: only digits pass.
  const auto [stop, error] = std::from_chars(value.data(), end, percent);
  if (value.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (percent < kMinZoomPercent || percent > kMaxZoomPercent) return std::nullopt;
  return percent;
}

}  // namespace veloxa
