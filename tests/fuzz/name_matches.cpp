// SPDX-License-Identifier: GPL-3.0-or-later
// Any pattern the user can type (UTF-8) and any file name, UTF-8 or not
// (the input is the pattern, a NUL, the name): NameMatches agrees with
// matching done the slow, sure way, where "*" takes any run of whole
// characters and "?" one character.
#include "core/file_services.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glib.h>

#include <vector>

namespace veloxa::fuzz {
namespace {

// A character is its first byte and the UTF-8 continuation bytes after it.
std::size_t AfterCharacter(std::string_view name, std::size_t at) {
  for (++at; at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80;) ++at;
  return at;
}

// matches[n]: whether pattern[p..] matches name[n..], for p from the end of
// the pattern back to its start.
bool Matches(std::string_view pattern, std::string_view name) {
  const std::size_t size = name.size();
  std::vector<char> later(size + 1, 0);
  later[size] = 1;
  for (std::size_t p = pattern.size(); p-- > 0;) {
    std::vector<char> matches(size + 1, 0);
    for (std::size_t n = size + 1; n-- > 0;) {
      const bool more = n < size;
      if (pattern[p] == '*') {
        matches[n] = later[n] || (more && matches[AfterCharacter(name, n)]);
      } else if (pattern[p] == '?') {
        matches[n] = more && later[AfterCharacter(name, n)];
      } else {
        matches[n] = more && pattern[p] == name[n] && later[n + 1];
      }
    }
    later.swap(matches);
  }
  return later[0] != 0;
}

}  // namespace

void CheckNameMatches(std::string_view input) {
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos) return;
  const std::string_view pattern = input.substr(0, split);
  const std::string_view name = input.substr(split + 1);
  if (!g_utf8_validate(pattern.data(), static_cast<gssize>(pattern.size()), nullptr)) return;
  const bool expected =
      Matches(pattern, name) || (pattern.ends_with(".*") && Matches(pattern.substr(0, pattern.size() - 2), name));
  Require(NameMatches(pattern, name) == expected, std::string("NameMatches says ") + (expected ? "no" : "yes") +
                                                      " where the pattern " +
                                                      (expected ? "matches" : "does not match"));
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckNameMatches)
