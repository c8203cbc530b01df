// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key-string notation that the windows hand to SendKeyString:
//  - ordinary characters type themselves; CR LF, a lone CR and a lone LF
//    each type one Enter, a tab character types Tab;
//  - "{NAME}" is a named key ("{ENTER}", "{TAB}", "{F4}"), "{NAME n}"
//    repeats it n times ("{TAB 2}"); a single character in braces types that
//    character ("{+}", "{~}", "{{}", "{}}"), with a count too ("{x 3}");
//  - "^", "+" and "%" hold Ctrl, Shift and Alt for the next key or for a
//    parenthesised group ("^p", "^(i)", "+(ab)", "^+{F4}");
//  - "~" is Enter.
// The characters + ^ % ~ ( ) { } [ ] are typed as themselves only when they
// stand alone in braces; elsewhere "}", "[" and "]" are errors. No key types
// a control character other than tab, CR and LF, or a byte that is not
// UTF-8: they are errors wherever they stand.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veloxa {

enum class Modifier : std::uint32_t { kShift, kControl, kAlt };

// One step of typing. Keys are named by their X keysym (X11/keysym.h);
// characters by their Unicode code point, whatever key produces them.
struct KeyAction {
  enum class Kind { kChar, kKey, kDown, kUp };

  static KeyAction Char(char32_t code_point) { return {Kind::kChar, code_point}; }
  static KeyAction Key(std::uint32_t keysym) { return {Kind::kKey, keysym}; }
  static KeyAction Down(Modifier m) { return {Kind::kDown, static_cast<std::uint32_t>(m)}; }
  static KeyAction Up(Modifier m) { return {Kind::kUp, static_cast<std::uint32_t>(m)}; }

  Modifier modifier() const { return static_cast<Modifier>(code); }
  bool operator==(const KeyAction&) const = default;

  Kind kind;
  std::uint32_t code;
};

struct KeyStringError {
  std::size_t position;  // 1-based, in characters of the key string
  std::string expected;
  std::string found;  // empty at the end of the string
  // "expected "}" at character 5" and what stood there, for a message box.
  std::string Message() const;
};

struct ParsedKeyString {
  std::vector<KeyAction> actions;
  std::optional<KeyStringError> error;  // set: actions is empty
};

// Modifiers go down in the order written and come up in reverse; a modifier
// that an enclosing group already holds is not pressed again.
ParsedKeyString ParseKeyString(std::string_view keys);

// A character of a text that no key types: a control character other than
// tab, CR and LF (C0, DEL and C1), or a byte that starts no UTF-8 sequence.
struct UntypableCharacter {
  std::size_t position;  // 1-based, in characters of the text
  // "U+0013, a control character" or "the byte 0xFF, which is not UTF-8".
  std::string description;
};

// What EscapeKeyString makes of a text: either keys, which ParseKeyString
// reads as exactly the text's characters (each line break, CR LF, CR or LF,
// one Enter, a tab Tab), or, when the text holds a character that cannot be
// typed, the first such character and no keys.
struct EscapedKeyString {
  std::string keys;
  std::optional<UntypableCharacter> untypable;  // set: keys is empty
};

// The key string that types text literally: each special character is
// wrapped in braces; line breaks and tabs stay as they are.
EscapedKeyString EscapeKeyString(std::string_view text);

// Counts above this are refused, so a typo cannot queue millions of keys.
inline constexpr int kMaxKeyRepeat = 10000;

}  // namespace veloxa
