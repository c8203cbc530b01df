// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the key actions of one call into the key presses and releases that
// type them on the server's keyboard map, a stretch at a time: a stretch
// ends where a character needs a keycode that is not bound yet, so that
// the sender can bind it, or wait until it may.
//
// Level modifiers (Shift for upper case, AltGr for the third level) are
// held across a run of characters that need them and let go before a key
// that does not, and before the key string's own modifiers go down or up;
// the key string's modifiers are pressed and released where the actions
// say. A key of another layout group is typed with that group locked, and
// the group goes back when the call ends or pauses. Caps Lock is a toggle
// of the lock state, not a key: the sender types with the lock off.
#include "core/key_string.h"
#include "x11/x11_key_bindings.h"
#include "x11/x11_keymap.h"

#include <cstddef>
#include <string>
#include <vector>

namespace veloxa {

struct KeyEvent {
  enum class Kind { kPress, kRelease, kToggleCapsLock, kLockGroup };
  Kind kind;
  unsigned code;  // the keycode; the group for kLockGroup
};

class KeyPlanner {
 public:
  // keymap is read for the call before and stays as it is while it lasts.
  KeyPlanner(const X11Keymap& keymap, std::vector<KeyAction> actions) : keymap_(keymap), actions_(std::move(actions)) {}

  bool done() const { return finished_; }

  // The keys the map lacks among the next taps, as far as limit taps
  // ahead: each once, in the order they are first needed, bound or not.
  std::vector<KeyWant> Upcoming(std::size_t limit) const;

  // Whether the next tap's key is neither on the map nor bound; what that
  // key is, for a message.
  bool Blocked(const KeyBindings& bindings) const;
  std::string NextKeyName() const;

  // Starts a stretch of sending: group is the layout group locked now,
  // which the call puts back; held modifiers go down again after a pause.
  void Resume(int group, std::vector<KeyEvent>& out);
  // Appends the events of at most max_taps taps, up to the first whose key
  // is neither on the map nor bound; at the end of the actions, lets go of
  // every key and puts the group back. Returns the taps planned; error is
  // set when the map lacks a modifier key the actions need.
  std::size_t Plan(const KeyBindings& bindings, std::size_t max_taps, std::vector<KeyEvent>& out, std::string& error);
  // Lets go of every key held and puts the group back, for a pause.
  void Pause(std::vector<KeyEvent>& out);

 private:
  std::optional<KeyStroke> OnMap(const KeyAction& action) const;
  const KeyAction* NextTap() const;
  void Tap(const KeyStroke& stroke, std::vector<KeyEvent>& out);
  void Down(Modifier m, std::vector<KeyEvent>& out);
  void Up(Modifier m, std::vector<KeyEvent>& out);
  void SetLevel(unsigned mods, std::vector<KeyEvent>& out);
  void Lock(int group, std::vector<KeyEvent>& out);
  void Press(KeyCode key, bool down, const char* name, std::vector<KeyEvent>& out);

  const X11Keymap& keymap_;
  std::vector<KeyAction> actions_;
  std::size_t next_ = 0;
  bool finished_ = false;
  bool paused_ = false;
  std::string error_;
  std::vector<Modifier> held_;  // the key string's modifiers, in the order pressed
  unsigned level_ = 0;          // level modifiers we hold
  int group_ = 0;
  int home_group_ = 0;
};

}  // namespace veloxa
