// SPDX-License-Identifier: GPL-3.0-or-later
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include <gdk/gdk.h>

#include "x11/x11_key_plan.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
// clang-format on

namespace veloxa {
namespace {

constexpr KeySym kUnicodeKeysymBase = 0x01000000;

KeySym KeysymOf(const KeyAction& action) {
  return action.kind == KeyAction::Kind::kChar ? gdk_unicode_to_keyval(action.code) : action.code;
}

bool IsTap(const KeyAction& action) {
  return action.kind == KeyAction::Kind::kChar || (action.kind == KeyAction::Kind::kKey && action.code != XK_Caps_Lock);
}

constexpr const char* kModifierNames[] = {"Shift", "Ctrl", "Alt"};

}  // namespace

std::optional<KeyStroke> KeyPlanner::OnMap(const KeyAction& action) const {
  if (auto stroke = keymap_.Find(KeysymOf(action))) return stroke;
  if (action.kind == KeyAction::Kind::kChar) return keymap_.Find(kUnicodeKeysymBase | action.code);
  return std::nullopt;
}

const KeyAction* KeyPlanner::NextTap() const {
  auto it = std::find_if(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(), IsTap);
  return it == actions_.end() ? nullptr : &*it;
}

bool KeyPlanner::Blocked(const KeyBindings& bindings) const {
  const KeyAction* tap = NextTap();
  return tap && !OnMap(*tap) && !bindings.Find(KeysymOf(*tap));
}

std::string KeyPlanner::NextKeyName() const {
  const KeyAction* tap = NextTap();
  if (!tap) return "a key";
  if (tap->kind == KeyAction::Kind::kChar) {
    char utf8[8] = {};
    g_unichar_to_utf8(tap->code, utf8);
    return std::string("\"") + utf8 + "\"";
  }
  const char* name = XKeysymToString(tap->code);
  return name ? name : "a key";
}

std::vector<KeyWant> KeyPlanner::Upcoming(std::size_t limit) const {
  std::vector<KeyWant> wanted;
  std::size_t taps = 0;
  for (std::size_t i = next_; i < actions_.size() && taps < limit; ++i) {
    const KeyAction& action = actions_[i];
    if (!IsTap(action)) continue;
    ++taps;
    if (OnMap(action)) continue;
    KeySym sym = KeysymOf(action);
    if (std::none_of(wanted.begin(), wanted.end(), [&](const KeyWant& w) { return w.keysym == sym; })) {
      wanted.push_back({sym, action.kind == KeyAction::Kind::kChar});
    }
  }
  return wanted;
}

void KeyPlanner::Resume(int group, std::vector<KeyEvent>& out) {
  home_group_ = group_ = group;
  if (!paused_) return;
  paused_ = false;
  for (Modifier m : held_) Press(keymap_.ModifierKey(m), true, kModifierNames[static_cast<int>(m)], out);
}

std::size_t KeyPlanner::Plan(const KeyBindings& bindings, std::size_t max_taps, std::vector<KeyEvent>& out,
                             std::string& error) {
  std::size_t taps = 0;
  while (next_ < actions_.size() && error_.empty()) {
    const KeyAction& action = actions_[next_];
    if (IsTap(action)) {
      if (taps == max_taps) break;
      auto stroke = OnMap(action);
      if (!stroke) stroke = bindings.Find(KeysymOf(action));
      if (!stroke) break;
      Tap(*stroke, out);
      ++taps;
    } else if (action.kind == KeyAction::Kind::kKey) {
      out.push_back({KeyEvent::Kind::kToggleCapsLock, 0});
    } else if (action.kind == KeyAction::Kind::kDown) {
      Down(action.modifier(), out);
    } else {
      Up(action.modifier(), out);
    }
    ++next_;
  }
  if (next_ == actions_.size() && error_.empty() && !finished_) {
    SetLevel(0, out);
    Lock(home_group_, out);
    finished_ = true;
  }
  error = error_;
  return taps;
}

void KeyPlanner::Pause(std::vector<KeyEvent>& out) {
  SetLevel(0, out);
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    Press(keymap_.ModifierKey(*it), false, kModifierNames[static_cast<int>(*it)], out);
  }
  Lock(home_group_, out);
  paused_ = true;
}

void KeyPlanner::Tap(const KeyStroke& stroke, std::vector<KeyEvent>& out) {
  if (stroke.group != kAnyGroup) Lock(stroke.group, out);
  unsigned mods = stroke.mods;
  // Shift held by the key string stays as it is: "+1" is Shift and the 1 key.
  if (std::find(held_.begin(), held_.end(), Modifier::kShift) != held_.end()) mods &= ~ShiftMask;
  SetLevel(mods, out);
  out.push_back({KeyEvent::Kind::kPress, stroke.keycode});
  out.push_back({KeyEvent::Kind::kRelease, stroke.keycode});
}

void KeyPlanner::Down(Modifier m, std::vector<KeyEvent>& out) {
  if (m == Modifier::kShift && (level_ & ShiftMask)) {
    level_ &= ~ShiftMask;  // down for upper case already; now it is held for the key string
  } else {
    SetLevel(0, out);
    Press(keymap_.ModifierKey(m), true, kModifierNames[static_cast<int>(m)], out);
  }
  held_.push_back(m);
}

void KeyPlanner::Up(Modifier m, std::vector<KeyEvent>& out) {
  SetLevel(0, out);
  Press(keymap_.ModifierKey(m), false, kModifierNames[static_cast<int>(m)], out);
  if (auto it = std::find(held_.begin(), held_.end(), m); it != held_.end()) held_.erase(it);
}

void KeyPlanner::SetLevel(unsigned mods, std::vector<KeyEvent>& out) {
  const unsigned bits[] = {ShiftMask, keymap_.level3_mask()};
  for (bool down : {false, true}) {
    for (unsigned bit : bits) {
      if (bit == 0 || ((mods & bit) != 0) != down || ((level_ & bit) != 0) == down) continue;
      Press(keymap_.LevelKey(bit), down, "Shift", out);
      level_ = down ? level_ | bit : level_ & ~bit;
    }
  }
}

void KeyPlanner::Lock(int group, std::vector<KeyEvent>& out) {
  if (group == group_) return;
  out.push_back({KeyEvent::Kind::kLockGroup, static_cast<unsigned>(group)});
  group_ = group;
}

void KeyPlanner::Press(KeyCode key, bool down, const char* name, std::vector<KeyEvent>& out) {
  if (key == 0) {
    if (error_.empty()) error_ = std::string("The keyboard map has no ") + name + " key.";
    return;
  }
  out.push_back({down ? KeyEvent::Kind::kPress : KeyEvent::Kind::kRelease, key});
}

}  // namespace veloxa
