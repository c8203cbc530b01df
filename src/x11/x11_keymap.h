#pragma once
// The server's keyboard map, as the key sender needs it: which key and
// Shift state give a keysym in the current group, which keys hold the
// modifiers, and which keycodes are free to bind characters the map lacks.
#include "core/key_string.h"

#include <X11/XKBlib.h>

#include <optional>
#include <unordered_map>
#include <vector>

namespace veloxa {

struct KeyStroke {
  KeyCode keycode;
  bool shift;
};

// A free keycode filled with one keysym without Shift and one with it: a
// character's lower and upper case (so that Ü stays upper case), or two
// characters without case. The same keysym twice fills one level only.
struct KeyBinding {
  KeyCode keycode;
  KeySym plain;
  KeySym shifted;
};

class X11Keymap {
 public:
  explicit X11Keymap(Display* display) : display_(display) {}
  ~X11Keymap();
  X11Keymap(const X11Keymap&) = delete;
  X11Keymap& operator=(const X11Keymap&) = delete;

  // Reads the map for the effective group; locked_mods are the locked
  // modifiers that stay in effect while typing (Num Lock, not Caps Lock).
  bool Load(int group, unsigned locked_mods);

  std::optional<KeyStroke> Find(KeySym keysym) const;
  // 0 when the map has no key for the modifier.
  KeyCode ModifierKey(Modifier modifier) const;
  // Keys with no symbols and no modifier, and the keys we bound before.
  const std::vector<KeyCode>& spares() const { return spares_; }

  // Fills the keys in one map change: every change makes each client, the
  // window manager too, read the map again.
  bool Bind(const std::vector<KeyBinding>& bindings);
  // Empties every key bound since the last Restore, in one map change.
  bool Restore();
  bool bound() const { return !bound_.empty(); }

 private:
  bool Apply(const std::vector<KeyCode>& keys);

  Display* display_;
  XkbDescPtr desc_ = nullptr;
  std::unordered_map<KeySym, KeyStroke> strokes_;
  std::vector<KeyCode> spares_;
  std::vector<KeyCode> bound_;
  KeyCode modifier_keys_[3] = {0, 0, 0};
};

}  // namespace veloxa
