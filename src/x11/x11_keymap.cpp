#include "x11/x11_keymap.h"

#include <X11/keysym.h>

#include <algorithm>

namespace veloxa {
namespace {

// The level a key type gives for a modifier state.
int LevelFor(const XkbKeyTypeRec& type, unsigned mods) {
  mods &= type.mods.mask;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& entry = type.map[i];
    if (entry.active && entry.mods.mask == mods) return entry.level;
  }
  return 0;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

X11Keymap::~X11Keymap() {
  if (desc_) XkbFreeKeyboard(desc_, XkbAllComponentsMask, True);
}

bool X11Keymap::Load(int group, unsigned locked_mods) {
  if (desc_) XkbFreeKeyboard(desc_, XkbAllComponentsMask, True);
  desc_ = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
  strokes_.clear();
  spares_.clear();
  std::fill(std::begin(modifier_keys_), std::end(modifier_keys_), 0);
  if (!desc_ || !desc_->map) return false;

  // Unshifted keys first, so that a keysym on two keys takes the one that
  // needs no Shift.
  for (bool shift : {false, true}) {
    for (int key = desc_->min_key_code; key <= desc_->max_key_code; ++key) {
      int groups = XkbKeyNumGroups(desc_, key);
      if (groups == 0 || Contains(bound_, static_cast<KeyCode>(key))) continue;
      int g = group % groups;
      int level = LevelFor(*XkbKeyKeyType(desc_, key, g), (shift ? ShiftMask : 0) | locked_mods);
      KeySym sym = XkbKeySymEntry(desc_, key, level, g);
      if (sym != NoSymbol) strokes_.emplace(sym, KeyStroke{static_cast<KeyCode>(key), shift});
    }
  }
  for (int key = desc_->min_key_code; key <= desc_->max_key_code; ++key) {
    auto code = static_cast<KeyCode>(key);
    unsigned modmap = desc_->map->modmap ? desc_->map->modmap[key] : 0;
    if ((XkbKeyNumGroups(desc_, key) == 0 && modmap == 0) || Contains(bound_, code)) {
      spares_.push_back(code);
    }
  }

  auto modifier_key = [&](unsigned mask, std::initializer_list<KeySym> preferred) -> KeyCode {
    for (KeySym sym : preferred) {
      auto it = strokes_.find(sym);
      if (it != strokes_.end() && desc_->map->modmap && (desc_->map->modmap[it->second.keycode] & mask)) {
        return it->second.keycode;
      }
    }
    return 0;
  };
  modifier_keys_[static_cast<int>(Modifier::kShift)] = modifier_key(ShiftMask, {XK_Shift_L, XK_Shift_R});
  modifier_keys_[static_cast<int>(Modifier::kControl)] =
      modifier_key(ControlMask, {XK_Control_L, XK_Control_R});
  // Alt is whichever of Mod1 to Mod5 the Alt key sets.
  modifier_keys_[static_cast<int>(Modifier::kAlt)] =
      modifier_key(Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask, {XK_Alt_L, XK_Alt_R, XK_Meta_L});
  return true;
}

std::optional<KeyStroke> X11Keymap::Find(KeySym keysym) const {
  auto it = strokes_.find(keysym);
  if (it == strokes_.end()) return std::nullopt;
  return it->second;
}

KeyCode X11Keymap::ModifierKey(Modifier modifier) const {
  return modifier_keys_[static_cast<int>(modifier)];
}

bool X11Keymap::Bind(const std::vector<KeyBinding>& bindings) {
  if (bindings.empty()) return true;
  std::vector<KeyCode> keys;
  for (const KeyBinding& b : bindings) {
    // Caps Lock is off while we type, so two levels chosen by Shift alone
    // serve case pairs too.
    int type = b.plain == b.shifted ? XkbOneLevelIndex : XkbTwoLevelIndex;
    // Emptied first: Xlib reshapes a key that has symbols through the
    // server part of the map, which we do not fetch.
    if (XkbChangeTypesOfKey(desc_, b.keycode, 0, XkbGroup1Mask, nullptr, nullptr) != Success ||
        XkbChangeTypesOfKey(desc_, b.keycode, 1, XkbGroup1Mask, &type, nullptr) != Success) {
      return false;
    }
    KeySym* syms = XkbKeySymsPtr(desc_, b.keycode);
    syms[0] = b.plain;
    if (type == XkbTwoLevelIndex) syms[1] = b.shifted;
    keys.push_back(b.keycode);
    if (!Contains(bound_, b.keycode)) bound_.push_back(b.keycode);
  }
  return Apply(keys);
}

bool X11Keymap::Restore() {
  if (bound_.empty()) return true;
  // Read the map afresh: the restore may come calls after the binding.
  if (desc_) XkbFreeKeyboard(desc_, XkbAllComponentsMask, True);
  desc_ = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
  if (!desc_ || !desc_->map) return false;
  for (KeyCode key : bound_) {
    if (XkbChangeTypesOfKey(desc_, key, 0, XkbGroup1Mask, nullptr, nullptr) != Success) return false;
  }
  if (!Apply(bound_)) return false;
  bound_.clear();
  return true;
}

// One request for the whole span from the lowest to the highest key: the
// keys in between go back to the server as they are.
bool X11Keymap::Apply(const std::vector<KeyCode>& keys) {
  auto [low, high] = std::minmax_element(keys.begin(), keys.end());
  XkbMapChangesRec changes{};
  changes.changed = XkbKeySymsMask;
  changes.first_key_sym = *low;
  changes.num_key_syms = static_cast<unsigned char>(*high - *low + 1);
  return XkbChangeMap(display_, desc_, &changes) == True;
}

}  // namespace veloxa
