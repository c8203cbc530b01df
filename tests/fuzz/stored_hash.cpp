// SPDX-License-Identifier: GPL-3.0-or-later
// Any stored sign-in hash: one the reader accepts asks for no more work than
// the limits, as libsodium itself reads its costs, and one it refuses
// accepts no password, the default above all.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

#include <sodium.h>

#include <cstdint>
#include <optional>

namespace veloxa::fuzz {
namespace {

struct Costs {
  std::uint64_t memory_kib = 0;
  std::uint64_t passes = 0;
  std::uint64_t lanes = 0;
};

// Digits only, at most 19 of them, so no value wraps.
std::optional<std::uint64_t> Number(std::string_view& text, std::string_view name) {
  if (!text.starts_with(name)) return std::nullopt;
  text.remove_prefix(name.size());
  std::size_t digits = 0;
  std::uint64_t value = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    if (digits == 19) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[digits] - '0');
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

std::optional<Costs> WrittenCosts(std::string_view hash) {
  constexpr std::string_view kPrefix = "$argon2id$v=19$";
  if (!hash.starts_with(kPrefix)) return std::nullopt;
  hash.remove_prefix(kPrefix.size());
  const std::optional<std::uint64_t> memory = Number(hash, "m=");
  const std::optional<std::uint64_t> passes = memory ? Number(hash, ",t=") : std::nullopt;
  const std::optional<std::uint64_t> lanes = passes ? Number(hash, ",p=") : std::nullopt;
  if (!lanes || !hash.starts_with('$')) return std::nullopt;
  return Costs{*memory, *passes, *lanes};
}

}  // namespace

void CheckStoredHash(std::string_view hash) {
  const SignInPassword password = SignInPassword::FromHash(std::string(hash));
  if (!password.problem().empty()) {
    Require(!password.Verify("amber meadow") && !password.Verify(""), "a refused hash accepts a password");
    return;
  }
  const std::optional<Costs> costs = WrittenCosts(hash);
  Require(costs.has_value(), "a hash without readable costs is accepted");
  Require(costs->memory_kib <= kMaxHashMemoryKib && costs->passes <= kMaxHashPasses && costs->lanes >= 1 &&
              costs->lanes <= kMaxHashLanes,
          "a hash asking for more work than the limits is accepted");
  // libsodium tells its own reading of the costs only by comparing them.
  Require(sodium_init() >= 0, "libsodium does not start");
  const std::string text(hash);
  Require(crypto_pwhash_str_needs_rehash(text.c_str(), costs->passes, costs->memory_kib * 1024) == 0,
          "libsodium reads other costs in the accepted hash than the reader did");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckStoredHash)
