#pragma once
// Turns key actions into the key presses and releases that type them on
// the server's keyboard map. Characters the map lacks go to spare keycodes;
// when one call needs more of them than there are spares, the plan comes in
// batches, and each batch's bindings may replace the previous batch's, so
// the sender must know the target has handled one batch before binding the
// next.
#include "core/key_string.h"
#include "x11/x11_keymap.h"

#include <string>
#include <vector>

namespace veloxa {

struct KeyEvent {
  enum class Kind { kPress, kRelease, kToggleCapsLock };
  Kind kind;
  KeyCode keycode;
};

struct KeyBatch {
  std::vector<KeyBinding> bindings;  // made before the batch's events
  std::vector<KeyEvent> events;
};

struct KeyPlan {
  std::vector<KeyBatch> batches;
  std::string error;  // set: nothing can be typed, batches is empty
};

// Shift for upper case is held across a run of shifted characters and let
// go before any named key or modifier; the modifiers of the key string are
// pressed and released where the actions say. Caps Lock is a toggle of the
// lock state, not a key: the sender types with the lock off.
KeyPlan PlanKeys(const X11Keymap& keymap, const std::vector<KeyAction>& actions);

}  // namespace veloxa
