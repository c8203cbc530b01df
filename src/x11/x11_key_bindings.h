// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The characters and keys the map lacks, bound to free keycodes and kept
// there from one call to the next: two to a layout group of a keycode, in
// each of its four groups. A program reads the map again when it next
// translates a key, so a group bound anew while keys typed with it still
// wait in a program's queue would turn them into the new character. A
// bound group is therefore bound to something else only once every key
// typed with its keycode has been taken (KeyUse::Settled). Keys typed with
// the other groups of that keycode keep their characters: they are written
// again as they were, and a key of ours is always typed with its own group
// locked, and that lock travels with the keys.
#include "x11/x11_key_target.h"
#include "x11/x11_keymap.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace veloxa {

struct KeyWant {
  KeySym keysym;
  bool character;  // a named key never goes on a Shift level: Shift+F13 is not F13
};

class KeyBindings {
 public:
  // The bound key that gives keysym.
  std::optional<KeyStroke> Find(KeySym keysym) const;
  // Each keycode of ours once.
  std::vector<KeyCode> keycodes() const;
  bool empty() const { return entries_.empty(); }

  // Forgets the keys the map no longer holds as we bound them (another
  // layout was loaded meanwhile).
  void KeepHeld(const X11Keymap& keymap);

  // Places the keysyms wanted, in the order they are needed, that are not
  // bound yet: on the free groups of free keys and of ours first, the
  // first group of every key before the second, then on bound groups that
  // have settled, those not wanted later and least recently used first,
  // never on a group that gives a keysym needed before. Stops at the first
  // keysym it cannot place and returns the keys to write for those before
  // it, each with all its groups.
  std::vector<KeyBinding> Place(const std::vector<KeyWant>& wanted, const std::vector<KeyCode>& free_keys,
                                KeyClock::time_point now);
  // The bind failed: the map was not changed, so these keys are not ours.
  void Forget(const std::vector<KeyBinding>& bindings);

  // Every group of keycode counts as used: a press does not say which
  // group was locked for it.
  void NoteUse(KeyCode keycode, const KeyUse& use, KeyClock::time_point now);

  // The earliest time at which a bound key settles by the clock, if any
  // unsettled key waits for the clock rather than for an answer.
  std::optional<KeyClock::time_point> NextSettle(KeyClock::time_point now) const;
  // When the next key may be idle for keep and settled by the clock; keys
  // that wait for an answer are left out.
  std::optional<KeyClock::time_point> NextIdle(KeyClock::time_point now, KeyClock::duration keep) const;
  // Drops the keys whose groups have all settled and were not used for
  // keep, and returns them to be emptied.
  std::vector<KeyCode> TakeIdle(KeyClock::time_point now, KeyClock::duration keep);

 private:
  // One layout group of a keycode of ours.
  struct Entry {
    KeyCode keycode;
    int group;
    KeySym plain, shifted;
    bool half;  // a character without case alone in the group: its Shift level is free
    KeyUse use;
    KeyClock::time_point used_at;
  };

  // A placement under way: the groups that give keysyms needed before the
  // one being placed, and the keys changed.
  struct Placing {
    std::vector<std::pair<KeyCode, int>> pinned;
    std::vector<KeyCode> changed;
    bool Pinned(const Entry& entry) const;
    void Pin(const Entry& entry);
    void Note(const Entry& entry);  // placed: pinned, and its key changed
  };

  Entry* EntryOf(KeyCode keycode, int group);
  Entry* FillShiftLevel(KeySym keysym, KeyClock::time_point now);
  Entry* TakeFreeGroup(const std::vector<KeyCode>& free_keys, KeyClock::time_point now);
  Entry* TakeSettledGroup(const Placing& placing, std::vector<KeyWant>::const_iterator later,
                          std::vector<KeyWant>::const_iterator end, KeyClock::time_point now);
  void Assign(Entry& entry, const KeyWant& want, KeyClock::time_point now);
  KeyBinding BindingOf(KeyCode keycode) const;
  void ForgetKey(KeyCode keycode);
  void Index(const Entry& entry);
  void Unindex(const Entry& entry);

  std::vector<Entry> entries_;
  std::unordered_map<KeySym, KeyStroke> strokes_;
};

}  // namespace veloxa
