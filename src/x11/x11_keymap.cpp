// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_keymap.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>

namespace veloxa {
namespace {

struct MapDeleter {
  void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, XkbAllComponentsMask, True); }
};
using MapPtr = std::unique_ptr<XkbDescRec, MapDeleter>;

MapPtr FetchMap(Display* display) {
  MapPtr desc(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd));
  if (desc && !desc->map) desc.reset();
  return desc;
}

// The level a key type gives for a modifier state.
int LevelFor(const XkbKeyTypeRec& type, unsigned mods) {
  mods &= type.mods.mask;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& entry = type.map[i];
    if (entry.active && entry.mods.mask == mods) return entry.level;
  }
  return 0;
}

// The key's own group for a layout group beyond its groups, as the server
// computes it.
int KeyGroup(XkbDescPtr desc, int key, int group) {
  int groups = XkbKeyNumGroups(desc, key);
  if (group < groups) return group;
  unsigned char info = XkbKeyGroupInfo(desc, key);
  switch (XkbOutOfRangeGroupInfo(info)) {
    case XkbClampIntoRange:
      return groups - 1;
    case XkbRedirectIntoRange: {
      int redirect = XkbOutOfRangeGroupNumber(info);
      return redirect < groups ? redirect : 0;
    }
    default:
      return group % groups;
  }
}

unsigned ModifiersOf(XkbDescPtr desc, int key) { return desc->map->modmap ? desc->map->modmap[key] : 0u; }

std::vector<KeySym> KeysymsOf(XkbDescPtr desc, int key) {
  return std::vector<KeySym>(XkbKeySymsPtr(desc, key), XkbKeySymsPtr(desc, key) + XkbKeyNumSyms(desc, key));
}

// The most groups any key has.
int GroupCount(XkbDescPtr desc) {
  int groups = 1;
  for (int key = desc->min_key_code; key <= desc->max_key_code; ++key) {
    groups = std::max(groups, static_cast<int>(XkbKeyNumGroups(desc, key)));
  }
  return groups;
}

// The modifiers the Alt keys set.
unsigned AltMask(XkbDescPtr desc) {
  unsigned alt_mask = 0;
  for (int key = desc->min_key_code; key <= desc->max_key_code; ++key) {
    for (KeySym sym : KeysymsOf(desc, key)) {
      if (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L) alt_mask |= ModifiersOf(desc, key);
    }
  }
  return alt_mask;
}

// group, then the other groups in order.
std::vector<int> GroupOrder(int group, int groups) {
  std::vector<int> order = {group};
  for (int g = 0; g < groups; ++g) {
    if (g != group) order.push_back(g);
  }
  return order;
}

// What key gives in layout group layout_group with the level modifiers
// mods held, and how to type it; NoSymbol where it gives nothing.
KeySym StrokeOf(XkbDescPtr desc, int key, int layout_group, unsigned mods, unsigned locked_mods, KeyStroke& stroke) {
  int g = KeyGroup(desc, key, layout_group);
  // Only the modifiers the key's type looks at are pressed.
  unsigned pressed = mods & XkbKeyKeyType(desc, key, g)->mods.mask;
  auto sym_in = [&](int in) {
    return XkbKeySymEntry(desc, key, LevelFor(*XkbKeyKeyType(desc, key, in), pressed | locked_mods), in);
  };
  KeySym sym = sym_in(g);
  if (sym == NoSymbol) return NoSymbol;
  // A key that gives the same in every group (digits on many layouts)
  // needs no group switch.
  bool every_group = true;
  for (int in = 0; in < XkbKeyNumGroups(desc, key); ++in) every_group = every_group && sym_in(in) == sym;
  stroke = {static_cast<KeyCode>(key), pressed, every_group ? kAnyGroup : layout_group};
  return sym;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// What a key holds, read as Bind writes it.
KeyBinding BindingOf(XkbDescPtr desc, KeyCode key) {
  KeyBinding binding{key, {}};
  for (int g = 0; g < XkbKeyNumGroups(desc, key); ++g) {
    binding.groups.push_back(
        {XkbKeySymEntry(desc, key, 0, g), XkbKeySymEntry(desc, key, XkbKeyGroupWidth(desc, key, g) - 1, g)});
  }
  return binding;
}

// One request for the whole span from the lowest to the highest key: the
// keys in between go back to the server as desc, just read, has them.
bool Apply(Display* display, XkbDescPtr desc, const std::vector<KeyCode>& keys) {
  auto [low, high] = std::minmax_element(keys.begin(), keys.end());
  XkbMapChangesRec changes{};
  changes.changed = XkbKeySymsMask;
  changes.first_key_sym = *low;
  changes.num_key_syms = static_cast<unsigned char>(*high - *low + 1);
  return XkbChangeMap(display, desc, &changes) == True;
}

// Writes binding's groups into desc.
bool Fill(XkbDescPtr desc, const KeyBinding& b) {
  int types[kBindGroups];
  auto groups = static_cast<int>(b.groups.size());
  for (int g = 0; g < groups; ++g) {
    // Caps Lock is off while we type, so two levels chosen by Shift alone
    // serve case pairs too.
    types[g] = b.groups[g].plain == b.groups[g].shifted ? XkbOneLevelIndex : XkbTwoLevelIndex;
  }
  // Emptied first: Xlib reshapes a key that has symbols through the
  // server part of the map, which we do not fetch.
  if (XkbChangeTypesOfKey(desc, b.keycode, 0, XkbGroup1Mask, nullptr, nullptr) != Success ||
      XkbChangeTypesOfKey(desc, b.keycode, groups, (1u << groups) - 1, types, nullptr) != Success) {
    return false;
  }
  KeySym* syms = XkbKeySymsPtr(desc, b.keycode);
  int width = XkbKeyGroupsWidth(desc, b.keycode);
  std::fill(syms, syms + width * groups, NoSymbol);
  for (int g = 0; g < groups; ++g) {
    syms[g * width] = b.groups[g].plain;
    if (types[g] == XkbTwoLevelIndex) syms[g * width + 1] = b.groups[g].shifted;
  }
  return true;
}

}  // namespace

bool X11Keymap::Load(int group, unsigned locked_mods, const std::vector<KeyCode>& ours) {
  Clear();
  MapPtr desc = FetchMap(display_);
  if (!desc) return false;
  FindLevel3(desc.get(), locked_mods);
  ReadStrokes(desc.get(), group, locked_mods, ours);
  ReadOursAndFree(desc.get(), ours);
  FindModifierKeys(desc.get());
  return true;
}

void X11Keymap::Clear() {
  strokes_.clear();
  ours_.clear();
  free_keys_.clear();
  std::fill(std::begin(modifier_keys_), std::end(modifier_keys_), 0);
  level3_key_ = 0;
  level3_mask_ = 0;
}

// The third level is typed with the modifier its shift key sets, unless
// that modifier also means something else to programs (Alt, Ctrl) or is
// locked.
void X11Keymap::FindLevel3(XkbDescPtr desc, unsigned locked_mods) {
  unsigned alt_mask = AltMask(desc);
  for (int key = desc->min_key_code; key <= desc->max_key_code; ++key) {
    unsigned mask = ModifiersOf(desc, key) & ~(ShiftMask | LockMask | ControlMask | alt_mask | locked_mods);
    auto syms = KeysymsOf(desc, key);
    if (mask && std::find(syms.begin(), syms.end(), XK_ISO_Level3_Shift) != syms.end()) {
      level3_key_ = static_cast<KeyCode>(key);
      level3_mask_ = mask;
      return;
    }
  }
}

// The effective group first, then fewer modifiers first: a keysym on two
// keys takes the one that needs no group switch, then no Shift.
void X11Keymap::ReadStrokes(XkbDescPtr desc, int group, unsigned locked_mods, const std::vector<KeyCode>& ours) {
  std::vector<unsigned> level_mods = {0, ShiftMask};
  if (level3_mask_) level_mods.insert(level_mods.end(), {level3_mask_, ShiftMask | level3_mask_});
  for (int layout_group : GroupOrder(group, GroupCount(desc))) {
    for (unsigned mods : level_mods) {
      for (int key = desc->min_key_code; key <= desc->max_key_code; ++key) {
        if (XkbKeyNumGroups(desc, key) == 0 || Contains(ours, static_cast<KeyCode>(key))) continue;
        KeyStroke stroke{};
        KeySym sym = StrokeOf(desc, key, layout_group, mods, locked_mods, stroke);
        if (sym != NoSymbol) strokes_.emplace(sym, stroke);
      }
    }
  }
}

void X11Keymap::ReadOursAndFree(XkbDescPtr desc, const std::vector<KeyCode>& ours) {
  for (int key = desc->min_key_code; key <= desc->max_key_code; ++key) {
    auto code = static_cast<KeyCode>(key);
    if (Contains(ours, code)) {
      ours_.push_back(BindingOf(desc, code));
    } else if (XkbKeyNumGroups(desc, key) == 0 && ModifiersOf(desc, key) == 0) {
      free_keys_.push_back(code);
    }
  }
}

void X11Keymap::FindModifierKeys(XkbDescPtr desc) {
  auto modifier_key = [&](unsigned mask, std::initializer_list<KeySym> preferred) -> KeyCode {
    for (KeySym sym : preferred) {
      auto it = strokes_.find(sym);
      if (it != strokes_.end() && (ModifiersOf(desc, it->second.keycode) & mask)) return it->second.keycode;
    }
    return 0;
  };
  modifier_keys_[static_cast<int>(Modifier::kShift)] = modifier_key(ShiftMask, {XK_Shift_L, XK_Shift_R});
  modifier_keys_[static_cast<int>(Modifier::kControl)] = modifier_key(ControlMask, {XK_Control_L, XK_Control_R});
  // Alt is whichever of Mod1 to Mod5 the Alt key sets.
  modifier_keys_[static_cast<int>(Modifier::kAlt)] =
      modifier_key(Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask, {XK_Alt_L, XK_Alt_R, XK_Meta_L});
}

std::optional<KeyStroke> X11Keymap::Find(KeySym keysym) const {
  auto it = strokes_.find(keysym);
  if (it == strokes_.end()) return std::nullopt;
  return it->second;
}

KeyCode X11Keymap::ModifierKey(Modifier modifier) const { return modifier_keys_[static_cast<int>(modifier)]; }

KeyCode X11Keymap::LevelKey(unsigned mask) const {
  if (mask == ShiftMask) return ModifierKey(Modifier::kShift);
  return mask == level3_mask_ ? level3_key_ : 0;
}

bool X11Keymap::Holds(const KeyBinding& binding) const {
  return std::any_of(ours_.begin(), ours_.end(), [&](const KeyBinding& key) {
    return key.keycode == binding.keycode && key.groups == binding.groups;
  });
}

bool X11Keymap::Bind(const std::vector<KeyBinding>& bindings) {
  if (bindings.empty()) return true;
  // Read afresh: the keys between ours go back as they are now.
  MapPtr desc = FetchMap(display_);
  if (!desc) return false;
  std::vector<KeyCode> keys;
  for (const KeyBinding& b : bindings) {
    if (!Fill(desc.get(), b)) return false;
    keys.push_back(b.keycode);
  }
  return Apply(display_, desc.get(), keys);
}

bool X11Keymap::Unbind(const std::vector<KeyCode>& keys) {
  if (keys.empty()) return true;
  MapPtr desc = FetchMap(display_);
  if (!desc) return false;
  for (KeyCode key : keys) {
    if (XkbChangeTypesOfKey(desc.get(), key, 0, XkbGroup1Mask, nullptr, nullptr) != Success) return false;
  }
  return Apply(display_, desc.get(), keys);
}

}  // namespace veloxa
