// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_key_bindings.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace veloxa {
namespace {

// A letter with a lower and an upper case, which a group holds together.
bool IsCased(KeySym keysym) {
  KeySym lower = keysym, upper = keysym;
  XConvertCase(keysym, &lower, &upper);
  return lower != upper && (keysym == lower || keysym == upper);
}

}  // namespace

std::optional<KeyStroke> KeyBindings::Find(KeySym keysym) const {
  auto it = strokes_.find(keysym);
  if (it == strokes_.end()) return std::nullopt;
  return it->second;
}

std::vector<KeyCode> KeyBindings::keycodes() const {
  std::vector<KeyCode> keys;
  for (const Entry& e : entries_) {
    if (std::find(keys.begin(), keys.end(), e.keycode) == keys.end()) keys.push_back(e.keycode);
  }
  return keys;
}

KeyBindings::Entry* KeyBindings::EntryOf(KeyCode keycode, int group) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.keycode == keycode && e.group == group; });
  return it == entries_.end() ? nullptr : &*it;
}

KeyBinding KeyBindings::BindingOf(KeyCode keycode) const {
  KeyBinding binding{keycode, {}};
  for (const Entry& e : entries_) {
    if (e.keycode != keycode) continue;
    if (binding.groups.size() <= static_cast<std::size_t>(e.group)) binding.groups.resize(e.group + 1);
    binding.groups[e.group] = {e.plain, e.shifted};
  }
  return binding;
}

void KeyBindings::ForgetKey(KeyCode keycode) {
  std::erase_if(entries_, [&](const Entry& e) {
    if (e.keycode != keycode) return false;
    Unindex(e);
    return true;
  });
}

void KeyBindings::Index(const Entry& e) {
  strokes_[e.plain] = {e.keycode, 0, e.group};
  if (e.shifted != e.plain) strokes_[e.shifted] = {e.keycode, ShiftMask, e.group};
}

void KeyBindings::Unindex(const Entry& e) {
  strokes_.erase(e.plain);
  strokes_.erase(e.shifted);
}

void KeyBindings::KeepHeld(const X11Keymap& keymap) {
  for (KeyCode key : keycodes()) {
    if (!keymap.Holds(BindingOf(key))) ForgetKey(key);
  }
}

bool KeyBindings::Placing::Pinned(const Entry& e) const {
  return std::find(pinned.begin(), pinned.end(), std::pair(e.keycode, e.group)) != pinned.end();
}

void KeyBindings::Placing::Pin(const Entry& e) { pinned.emplace_back(e.keycode, e.group); }

void KeyBindings::Placing::Note(const Entry& e) {
  Pin(e);
  if (std::find(changed.begin(), changed.end(), e.keycode) == changed.end()) changed.push_back(e.keycode);
}

std::vector<KeyBinding> KeyBindings::Place(const std::vector<KeyWant>& wanted, const std::vector<KeyCode>& free_keys,
                                           KeyClock::time_point now) {
  Placing placing;
  for (auto want = wanted.begin(); want != wanted.end(); ++want) {
    if (auto bound = Find(want->keysym)) {
      placing.Pin(*EntryOf(bound->keycode, bound->group));
      continue;
    }
    Entry* entry = nullptr;
    if (want->character && !IsCased(want->keysym)) entry = FillShiftLevel(want->keysym, now);
    if (!entry) {
      entry = TakeFreeGroup(free_keys, now);
      if (!entry) entry = TakeSettledGroup(placing, want + 1, wanted.end(), now);
      if (!entry) break;
      Assign(*entry, *want, now);
    }
    placing.Note(*entry);
  }
  std::vector<KeyBinding> out;
  for (KeyCode key : placing.changed) out.push_back(BindingOf(key));
  return out;
}

// The Shift level of a group that holds one character without case. Keys
// typed with its keycode earlier must have settled: one of them may have
// been typed with Shift held, which gives the new character once the group
// has two levels.
KeyBindings::Entry* KeyBindings::FillShiftLevel(KeySym keysym, KeyClock::time_point now) {
  auto half =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.half && e.use.Settled(now); });
  if (half == entries_.end()) return nullptr;
  half->shifted = keysym;
  half->half = false;
  half->used_at = now;
  Index(*half);
  return &*half;
}

// The first group of every key, free keys and ours, before the second: a
// keyboard has as many groups as its key with the most, so a layout of one
// group keeps one as long as a group of each key is enough.
KeyBindings::Entry* KeyBindings::TakeFreeGroup(const std::vector<KeyCode>& free_keys, KeyClock::time_point now) {
  std::vector<KeyCode> keys = keycodes();
  keys.insert(keys.end(), free_keys.begin(), free_keys.end());
  for (int group = 0; group < kBindGroups; ++group) {
    for (KeyCode key : keys) {
      if (EntryOf(key, group)) continue;
      entries_.push_back({key, group, NoSymbol, NoSymbol, false, {}, now});
      return &entries_.back();
    }
  }
  return nullptr;
}

KeyBindings::Entry* KeyBindings::TakeSettledGroup(const Placing& placing, std::vector<KeyWant>::const_iterator later,
                                                  std::vector<KeyWant>::const_iterator end, KeyClock::time_point now) {
  auto wanted_later = [&](const Entry& e) {
    return std::any_of(later, end, [&](const KeyWant& w) { return w.keysym == e.plain || w.keysym == e.shifted; });
  };
  auto victim = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (placing.Pinned(*it) || !it->use.Settled(now)) continue;
    if (victim == entries_.end() ||
        std::pair(wanted_later(*it), it->used_at) < std::pair(wanted_later(*victim), victim->used_at)) {
      victim = it;
    }
  }
  if (victim == entries_.end()) return nullptr;
  Unindex(*victim);
  return &*victim;
}

// The keysym alone, or its two cases, in a group that holds nothing of use.
void KeyBindings::Assign(Entry& entry, const KeyWant& want, KeyClock::time_point now) {
  KeySym sym = want.keysym;
  bool cased = want.character && IsCased(sym);
  KeySym lower = sym, upper = sym;
  if (cased) XConvertCase(sym, &lower, &upper);
  entry.plain = lower;
  entry.shifted = upper;
  entry.half = want.character && !cased;
  entry.use = {};
  entry.used_at = now;
  Index(entry);
}

void KeyBindings::Forget(const std::vector<KeyBinding>& bindings) {
  for (const KeyBinding& b : bindings) ForgetKey(b.keycode);
}

void KeyBindings::NoteUse(KeyCode keycode, const KeyUse& use, KeyClock::time_point now) {
  for (Entry& e : entries_) {
    if (e.keycode != keycode) continue;
    e.use = use;
    e.used_at = now;
  }
}

std::optional<KeyClock::time_point> KeyBindings::NextSettle(KeyClock::time_point now) const {
  std::optional<KeyClock::time_point> next;
  for (const Entry& e : entries_) {
    if (e.use.Settled(now) || e.use.target->confirms) continue;
    if (!next || e.use.until < *next) next = e.use.until;
  }
  return next;
}

std::optional<KeyClock::time_point> KeyBindings::NextIdle(KeyClock::time_point now, KeyClock::duration keep) const {
  std::optional<KeyClock::time_point> next;
  for (const Entry& e : entries_) {
    bool settled = e.use.Settled(now);
    if (!settled && e.use.target->confirms) continue;
    auto at = std::max(e.used_at + keep, settled ? now : e.use.until);
    if (!next || at < *next) next = at;
  }
  return next;
}

std::vector<KeyCode> KeyBindings::TakeIdle(KeyClock::time_point now, KeyClock::duration keep) {
  std::vector<KeyCode> idle;
  for (KeyCode key : keycodes()) {
    bool busy = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return e.keycode == key && (!e.use.Settled(now) || now - e.used_at < keep);
    });
    if (busy) continue;
    idle.push_back(key);
    ForgetKey(key);
  }
  return idle;
}

}  // namespace veloxa
