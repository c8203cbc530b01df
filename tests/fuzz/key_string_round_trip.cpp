// Any text escaped for typing parses, and types exactly that text: its
// characters, with each line break an Enter and each tab a Tab.
#include "core/key_string.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <X11/keysym.h>
#include <glib.h>

#include <vector>

namespace veloxa::fuzz {
namespace {

std::vector<KeyAction> TypedAs(std::string_view text) {
  std::vector<KeyAction> keys;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with("\r\n")) {
      keys.push_back(KeyAction::Key(XK_Return));
      i += 2;
      continue;
    }
    if (text[i] == '\r' || text[i] == '\n' || text[i] == '\t') {
      keys.push_back(KeyAction::Key(text[i] == '\t' ? XK_Tab : XK_Return));
      ++i;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(text.data() + i, static_cast<gssize>(text.size() - i));
    Require(c < 0x110000, "the text is not UTF-8, yet it was escaped");
    keys.push_back(KeyAction::Char(c));
    i += static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(text[i])]);
  }
  return keys;
}

}  // namespace

void CheckKeyStringRoundTrip(std::string_view text) {
  const ParsedKeyString parsed = ParseKeyString(EscapeKeyString(text));
  Require(!parsed.error, "the escaped text does not parse: " +
                             (parsed.error ? parsed.error->Message() : std::string()));
  Require(parsed.actions == TypedAs(text), "the escaped text types other keys than the text");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckKeyStringRoundTrip)
