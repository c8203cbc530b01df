// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server's keyboard map, as the key sender needs it: which key, which
// level modifiers and which layout group give a keysym, which keys hold the
// modifiers, and which keycodes are free to bind characters the map lacks.
#include "core/key_string.h"

#include <X11/XKBlib.h>

#include <optional>
#include <unordered_map>
#include <vector>

namespace veloxa {

// A key on the map (or one we bound): pressed with the level modifiers
// mods held (Shift, and the third-level modifier where the map has one),
// in layout group group; kAnyGroup where the group does not matter.
struct KeyStroke {
  KeyCode keycode;
  unsigned mods;
  int group;
};
inline constexpr int kAnyGroup = -1;

// Each of the four layout groups of a free keycode holds one keysym
// without Shift and one with it: a character's lower and upper case (so
// that Ü stays upper case), or two characters without case. The same
// keysym twice fills one level only; NoSymbol twice leaves the group empty.
struct GroupLevels {
  KeySym plain = NoSymbol;
  KeySym shifted = NoSymbol;
  bool operator==(const GroupLevels&) const = default;
};
inline constexpr int kBindGroups = XkbNumKbdGroups;

// A free keycode filled, its groups from the first on.
struct KeyBinding {
  KeyCode keycode;
  std::vector<GroupLevels> groups;
};

class X11Keymap {
 public:
  explicit X11Keymap(Display* display) : display_(display) {}
  X11Keymap(const X11Keymap&) = delete;
  X11Keymap& operator=(const X11Keymap&) = delete;

  // Reads the map. Keys of the effective group come first, then those of
  // the other groups; locked_mods are the locked modifiers that stay in
  // effect while typing (Num Lock, not Caps Lock). The keycodes in ours are
  // bindings of our own, neither keys of the map nor free.
  bool Load(int group, unsigned locked_mods, const std::vector<KeyCode>& ours);

  std::optional<KeyStroke> Find(KeySym keysym) const;
  // 0 when the map has no key for the modifier.
  KeyCode ModifierKey(Modifier modifier) const;
  // The key that sets a level modifier (ShiftMask or level3_mask()), or 0.
  KeyCode LevelKey(unsigned mask) const;
  // The real modifier of the third level (AltGr), 0 where the map has none.
  unsigned level3_mask() const { return level3_mask_; }
  // Keys with no symbols and no modifier, as Load found them.
  const std::vector<KeyCode>& free_keys() const { return free_keys_; }
  // Whether the map Load read still holds binding on its key, as Bind left it.
  bool Holds(const KeyBinding& binding) const;

  // Fills the keys in one map change: every change makes each client, the
  // window manager too, read the map again. The keyboard has as many
  // groups as its key with the most, so a group of ours can be locked.
  bool Bind(const std::vector<KeyBinding>& bindings);
  // Empties the keys in one map change.
  bool Unbind(const std::vector<KeyCode>& keys);

 private:
  // The steps of Load.
  void Clear();
  void FindLevel3(XkbDescPtr desc, unsigned locked_mods);
  void ReadStrokes(XkbDescPtr desc, int group, unsigned locked_mods, const std::vector<KeyCode>& ours);
  void ReadOursAndFree(XkbDescPtr desc, const std::vector<KeyCode>& ours);
  void FindModifierKeys(XkbDescPtr desc);

  Display* display_;
  std::unordered_map<KeySym, KeyStroke> strokes_;
  std::vector<KeyBinding> ours_;
  std::vector<KeyCode> free_keys_;
  KeyCode modifier_keys_[3] = {0, 0, 0};
  KeyCode level3_key_ = 0;
  unsigned level3_mask_ = 0;
};

}  // namespace veloxa
