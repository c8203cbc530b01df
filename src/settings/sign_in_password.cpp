// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error_text.h"
#include "core/text_file.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

#include <glibmm/keyfile.h>
#include <sodium.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace veloxa {
namespace {

// The hash of the default password that the README names; users are told
// to change it with --set-sign-in-password.
constexpr const char* kDefaultPasswordHash =
    "$argon2id$v=19$m=65536,t=2,p=1$/xLttHfOwdz1nQ3wiWu2LA$"
    "uvGBFbUzY3g6x9J8U+0b0dACckoiyXZlsnlm0DVN3Fs";

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::string> HashPassword(std::string_view password) {
  if (!SodiumReady()) return std::nullopt;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  return std::string(hash);
}

// The costs in the text that libsodium writes:
// $argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<digest>.
struct HashCosts {
  std::uint64_t memory_kib = 0;
  std::uint64_t passes = 0;
  std::uint64_t lanes = 0;
};

std::optional<HashCosts> ReadCosts(std::string_view hash) {
  constexpr std::string_view kPrefix = "$argon2id$v=19$";
  if (!hash.starts_with(kPrefix)) return std::nullopt;
  hash.remove_prefix(kPrefix.size());
  HashCosts costs;
  const std::pair<std::string_view, std::uint64_t*> fields[] = {
      {"m=", &costs.memory_kib}, {",t=", &costs.passes}, {",p=", &costs.lanes}};
  for (const auto& [name, value] : fields) {
    if (!hash.starts_with(name)) return std::nullopt;
    hash.remove_prefix(name.size());
    const auto [end, error] = std::from_chars(hash.data(), hash.data() + hash.size(), *value);
    if (error != std::errc()) return std::nullopt;
    hash.remove_prefix(static_cast<std::size_t>(end - hash.data()));
  }
  if (!hash.starts_with('$')) return std::nullopt;
  return costs;
}

Status StoreError(const std::filesystem::path& file, const std::string& why) {
  return Status::Error("Cannot store the sign-in password in " + Quoted(file) + ": " + why + ".");
}

// `sentence` says on its own what is wrong with the file.
Status StoreRefused(const std::filesystem::path& file, const std::string& sentence) {
  return Status::Error("Cannot store the sign-in password in " + Quoted(file) + ". " + sentence);
}

}  // namespace

SignInPassword::SignInPassword() : hash_(kDefaultPasswordHash) {}

SignInPassword SignInPassword::FromHash(std::string hash) {
  SignInPassword password;
  password.problem_ = CheckPasswordHash(hash);
  password.hash_ = std::move(hash);
  return password;
}

SignInPassword SignInPassword::Unreadable(std::string why) {
  SignInPassword password;
  password.hash_.clear();
  password.problem_ = std::move(why);
  return password;
}

bool SignInPassword::Verify(std::string_view candidate) const {
  return problem_.empty() && SodiumReady() &&
         crypto_pwhash_str_verify(hash_.c_str(), candidate.data(), candidate.size()) == 0;
}

std::string CheckPasswordHash(std::string_view hash) {
  constexpr const char* kNotAHash = "is not an Argon2id hash as veloxa --set-sign-in-password writes it";
  const std::optional<HashCosts> costs = hash.size() < crypto_pwhash_STRBYTES ? ReadCosts(hash) : std::nullopt;
  if (!costs) return kNotAHash;
  if (costs->memory_kib > kMaxHashMemoryKib || costs->passes > kMaxHashPasses || costs->lanes > kMaxHashLanes) {
    return "asks for more work than a sign-in may take (m=" + std::to_string(costs->memory_kib) +
           ", t=" + std::to_string(costs->passes) + ", p=" + std::to_string(costs->lanes) +
           "; at most m=" + std::to_string(kMaxHashMemoryKib) + ", t=" + std::to_string(kMaxHashPasses) +
           ", p=" + std::to_string(kMaxHashLanes) + ")";
  }
  const std::string text(hash);
  if (!SodiumReady() || crypto_pwhash_str_needs_rehash(text.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) == -1)
    return kNotAHash;
  return {};
}

Status StoreSignInPassword(const std::filesystem::path& file, std::string_view password) {
  if (password.empty()) return StoreError(file, "the password is empty");

  // Everything else in the file stays: its keys, groups and comments.
  Glib::KeyFile keys;
  const FileRead read = ReadFileBytes(file, kSettingsReadLimit);
  if (read.outcome == FileRead::Outcome::Refused) return StoreRefused(file, read.error);
  if (read.outcome == FileRead::Outcome::Read) {
    try {
      keys.load_from_data(read.bytes, Glib::KEY_FILE_KEEP_COMMENTS | Glib::KEY_FILE_KEEP_TRANSLATIONS);
    } catch (const Glib::Error& error) {
      return StoreRefused(file, error.what().raw() + "; correct the file or remove it first.");
    }
  }

  const std::optional<std::string> hash = HashPassword(password);
  if (!hash) return StoreError(file, "the password could not be hashed");
  keys.set_string(std::string(kSignInGroup), std::string(kPasswordHashKey), *hash);
  // The hash is the user's alone, whatever the file's mode was.
  return WriteFileAtomically(file, keys.to_data().raw(), {.mode = 0600});
}

}  // namespace veloxa
