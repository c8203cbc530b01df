// SPDX-License-Identifier: GPL-3.0-or-later
// Any text handed to ParseKeyString: either keys to send, with every
// modifier pressed released in order, or a refusal naming a place in it.
#include "core/key_string.h"

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <algorithm>
#include <vector>

namespace veloxa::fuzz {
namespace {

bool IsTypableCharacter(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  return !control && !surrogate && c <= 0x10FFFF;
}

void CheckKeysSent(const std::vector<KeyAction>& actions) {
  std::vector<Modifier> held;
  for (const KeyAction& action : actions) {
    switch (action.kind) {
      case KeyAction::Kind::kDown:
        Require(std::find(held.begin(), held.end(), action.modifier()) == held.end(),
                "a modifier is pressed while it is held");
        held.push_back(action.modifier());
        break;
      case KeyAction::Kind::kUp:
        Require(!held.empty() && held.back() == action.modifier(),
                "a modifier is released out of order or without being pressed");
        held.pop_back();
        break;
      case KeyAction::Kind::kChar:
        Require(IsTypableCharacter(action.code), "a control or invalid character is typed");
        break;
      case KeyAction::Kind::kKey:
        break;
    }
  }
  Require(held.empty(), "a modifier is left held at the end");
}

}  // namespace

void CheckKeyString(std::string_view input) {
  const ParsedKeyString parsed = ParseKeyString(input);
  if (!parsed.error) {
    CheckKeysSent(parsed.actions);
    return;
  }
  Require(parsed.actions.empty(), "a refused key string still sends keys");
  // Positions count characters, and a character takes at least one byte.
  Require(parsed.error->position >= 1 && parsed.error->position <= input.size() + 1,
          "the error names a place outside the key string");
  Require(!parsed.error->expected.empty(), "the error does not say what was expected");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckKeyString)
