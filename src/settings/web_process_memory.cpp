// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"
#include "settings/settings_keys.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace veloxa {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint32_t kMostByDefaultMB = 4096;

}  // namespace

std::uint32_t WebProcessMemoryLimitFor(std::uint64_t physical_bytes) {
  const std::uint64_t quarter = physical_bytes / 4 / kMiB;
  return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(quarter, kMinWebProcessMemoryMB, kMostByDefaultMB));
}

std::uint32_t DefaultWebProcessMemoryLimitMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // A machine that does not say gets the largest default.
  if (pages <= 0 || page_size <= 0) return kMostByDefaultMB;
  return WebProcessMemoryLimitFor(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size));
}

std::optional<std::uint32_t> ParseWebProcessMemoryLimit(std::string_view value) {
  std::uint32_t megabytes = 0;
  const char* end = value.data() + value.size();
  // from_chars takes no sign, blank or base prefix: only digits pass.
  const auto [stop, error] = std::from_chars(value.data(), end, megabytes);
  if (value.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (megabytes < kMinWebProcessMemoryMB || megabytes > kMaxWebProcessMemoryMB) return std::nullopt;
  return megabytes;
}

}  // namespace veloxa
