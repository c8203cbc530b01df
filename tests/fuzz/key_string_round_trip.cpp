// SPDX-License-Identifier: GPL-3.0-or-later
// A text the escape takes parses, and types exactly that text: its
// characters, with each line break an Enter and each tab a Tab. A text it
// refuses holds, where it says, a character no key types.
#include "core/key_string.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glib.h>
#include <X11/keysym.h>

#include <vector>

namespace veloxa::fuzz {
namespace {

// Whether the character at the front of `text` is one a key types: not a
// control other than tab and the line breaks, and valid UTF-8.
bool Typable(std::string_view text) {
  const gunichar c = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
  if (c >= 0x110000) return false;
  return c == '\t' || c == '\r' || c == '\n' || !(c < 0x20 || (c >= 0x7f && c < 0xa0));
}

// The keys the text types, or the 1-based position of the first character
// that no key types (CR and LF count as two).
std::vector<KeyAction> TypedAs(std::string_view text, std::size_t& untypable_at) {
  std::vector<KeyAction> keys;
  untypable_at = 0;
  std::size_t position = 1;
  for (std::size_t i = 0; i < text.size(); ++position) {
    if (!Typable(text.substr(i))) {
      untypable_at = position;
      return keys;
    }
    if (text.substr(i).starts_with("\r\n")) {
      keys.push_back(KeyAction::Key(XK_Return));
      i += 2;
      ++position;
      continue;
    }
    if (text[i] == '\r' || text[i] == '\n' || text[i] == '\t') {
      keys.push_back(KeyAction::Key(text[i] == '\t' ? XK_Tab : XK_Return));
      ++i;
      continue;
    }
    keys.push_back(KeyAction::Char(g_utf8_get_char(text.data() + i)));
    i += static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(text[i])]);
  }
  return keys;
}

}  // namespace

void CheckKeyStringRoundTrip(std::string_view text) {
  std::size_t untypable_at = 0;
  const std::vector<KeyAction> typed = TypedAs(text, untypable_at);
  const EscapedKeyString escaped = EscapeKeyString(text);
  if (escaped.untypable) {
    Require(untypable_at == escaped.untypable->position,
            "the escape refuses another character than the first that no key types");
    Require(escaped.keys.empty(), "a refused text still has keys");
    return;
  }
  Require(untypable_at == 0, "the escape takes a text with a character that no key types");
  const ParsedKeyString parsed = ParseKeyString(escaped.keys);
  Require(!parsed.error,
          "the escaped text does not parse: " + (parsed.error ? parsed.error->Message() : std::string()));
  Require(parsed.actions == typed, "the escaped text types other keys than the text");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckKeyStringRoundTrip)
