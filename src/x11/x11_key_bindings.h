#pragma once
// The characters and keys the map lacks, bound to free keycodes and kept
// there from one call to the next. A program reads the map again when it
// next translates a key, so a keycode bound anew while keys typed with it
// still wait in a program's queue would turn them into the new character.
// A bound keycode is therefore bound to something else only once every key
// typed with it has been taken (KeyUse::Settled).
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
  std::vector<KeyCode> keycodes() const;
  bool empty() const { return entries_.empty(); }

  // Forgets the keys the map no longer holds as we bound them (another
  // layout was loaded meanwhile).
  void KeepHeld(const X11Keymap& keymap);

  // Places the keysyms wanted, in the order they are needed, that are not
  // bound yet: on free keys first, then on bound keys that have settled,
  // those not wanted later and least recently used first, never on a key
  // that gives a keysym needed before. Stops at the first keysym it cannot
  // place and returns the bindings to make for those before it.
  std::vector<KeyBinding> Place(const std::vector<KeyWant>& wanted, const std::vector<KeyCode>& free_keys,
                                KeyClock::time_point now);
  // The bind failed: the map was not changed, so these keys are not ours.
  void Forget(const std::vector<KeyBinding>& bindings);

  void NoteUse(KeyCode keycode, const KeyUse& use, KeyClock::time_point now);

  // The earliest time at which a bound key settles by the clock, if any
  // unsettled key waits for the clock rather than for an answer.
  std::optional<KeyClock::time_point> NextSettle(KeyClock::time_point now) const;
  // When the next key may be idle for keep and settled by the clock; keys
  // that wait for an answer are left out.
  std::optional<KeyClock::time_point> NextIdle(KeyClock::time_point now, KeyClock::duration keep) const;
  // Drops the keys that have settled and were not used for keep, and
  // returns them to be emptied.
  std::vector<KeyCode> TakeIdle(KeyClock::time_point now, KeyClock::duration keep);

 private:
  struct Entry {
    KeyCode keycode;
    KeySym plain, shifted;
    bool half;  // a character without case alone on the key: its Shift level is free
    KeyUse use;
    KeyClock::time_point used_at;
  };

  Entry* EntryOf(KeyCode keycode);
  void Index(const Entry& entry);
  void Unindex(const Entry& entry);

  std::vector<Entry> entries_;
  std::unordered_map<KeySym, KeyStroke> strokes_;
};

}  // namespace veloxa
