#include <gdk/gdk.h>

#include "x11/x11_key_plan.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <optional>
#include <unordered_map>

namespace veloxa {
namespace {

constexpr KeySym kUnicodeKeysymBase = 0x01000000;

class Planner {
 public:
  explicit Planner(const X11Keymap& keymap) : keymap_(keymap) { plan_.batches.emplace_back(); }

  KeyPlan Run(const std::vector<KeyAction>& actions) {
    for (const KeyAction& action : actions) {
      if (!plan_.error.empty()) break;
      switch (action.kind) {
        case KeyAction::Kind::kChar: Type(CharStroke(action.code)); break;
        case KeyAction::Kind::kKey:
          if (action.code == XK_Caps_Lock) {
            Event(KeyEvent::Kind::kToggleCapsLock, 0);
          } else {
            Type(KeyStrokeFor(action.code));
          }
          break;
        case KeyAction::Kind::kDown: Down(action.modifier()); break;
        case KeyAction::Kind::kUp: Up(action.modifier()); break;
      }
    }
    if (plan_.error.empty()) LevelShift(false);
    if (!plan_.error.empty()) plan_.batches.clear();
    return std::move(plan_);
  }

 private:
  std::optional<KeyStroke> CharStroke(char32_t c) {
    KeySym sym = gdk_unicode_to_keyval(c);
    if (auto stroke = keymap_.Find(sym)) return stroke;
    if (auto stroke = keymap_.Find(kUnicodeKeysymBase | c)) return stroke;
    char utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    return Resolve(sym, std::string("\"") + utf8 + "\"", true);
  }

  std::optional<KeyStroke> KeyStrokeFor(KeySym sym) {
    const char* name = XKeysymToString(sym);
    return Resolve(sym, name ? name : "a key", false);
  }

  // The key for keysym: on the map, among this batch's bindings, or a spare
  // bound to it now. A named key never goes on a Shift level: Shift+F13 is
  // not F13.
  std::optional<KeyStroke> Resolve(KeySym sym, const std::string& shown, bool character) {
    if (auto stroke = keymap_.Find(sym)) return stroke;
    if (auto it = batch_strokes_.find(sym); it != batch_strokes_.end()) return it->second;
    const std::vector<KeyCode>& spares = keymap_.spares();
    if (spares.empty()) {
      plan_.error = "The keyboard map has no free key to type " + shown + ".";
      return std::nullopt;
    }
    KeySym lower = sym, upper = sym;
    XConvertCase(sym, &lower, &upper);
    bool cased = lower != upper && (sym == lower || sym == upper);
    KeyBatch& batch = plan_.batches.back();
    if (!cased && character && half_free_) {
      // A character without case takes the Shift level of the last one.
      KeyBinding& shared = batch.bindings[*half_free_];
      shared.shifted = sym;
      half_free_.reset();
      return batch_strokes_[sym] = {shared.keycode, true};
    }
    if (next_spare_ == spares.size()) {
      plan_.batches.emplace_back();
      batch_strokes_.clear();
      half_free_.reset();
      next_spare_ = 0;
    }
    KeyCode key = spares[next_spare_++];
    KeyBatch& current = plan_.batches.back();
    if (cased) {
      current.bindings.push_back({key, lower, upper});
      batch_strokes_[lower] = {key, false};
      batch_strokes_[upper] = {key, true};
    } else {
      current.bindings.push_back({key, sym, sym});
      half_free_ = current.bindings.size() - 1;
      batch_strokes_[sym] = {key, false};
    }
    return batch_strokes_[sym];
  }

  void Type(std::optional<KeyStroke> stroke) {
    if (!stroke) return;
    if (!user_[Index(Modifier::kShift)]) LevelShift(stroke->shift);
    Event(KeyEvent::Kind::kPress, stroke->keycode);
    Event(KeyEvent::Kind::kRelease, stroke->keycode);
  }

  void Down(Modifier m) {
    if (m == Modifier::kShift && level_shift_) {
      level_shift_ = false;  // down for upper case already; now it is held for the key string
    } else {
      LevelShift(false);
      Event(KeyEvent::Kind::kPress, ModifierKey(m));
    }
    user_[Index(m)] = true;
  }

  void Up(Modifier m) {
    LevelShift(false);
    Event(KeyEvent::Kind::kRelease, ModifierKey(m));
    user_[Index(m)] = false;
  }

  void LevelShift(bool down) {
    if (down == level_shift_) return;
    Event(down ? KeyEvent::Kind::kPress : KeyEvent::Kind::kRelease, ModifierKey(Modifier::kShift));
    level_shift_ = down;
  }

  KeyCode ModifierKey(Modifier m) {
    KeyCode key = keymap_.ModifierKey(m);
    if (key == 0 && plan_.error.empty()) {
      static constexpr const char* kNames[] = {"Shift", "Ctrl", "Alt"};
      plan_.error = std::string("The keyboard map has no ") + kNames[Index(m)] + " key.";
    }
    return key;
  }

  void Event(KeyEvent::Kind kind, KeyCode key) {
    if (plan_.error.empty()) plan_.batches.back().events.push_back({kind, key});
  }

  static int Index(Modifier m) { return static_cast<int>(m); }

  const X11Keymap& keymap_;
  KeyPlan plan_;
  std::unordered_map<KeySym, KeyStroke> batch_strokes_;
  std::size_t next_spare_ = 0;
  std::optional<std::size_t> half_free_;  // a binding of this batch with its Shift level free
  bool user_[3] = {false, false, false};
  bool level_shift_ = false;
};

}  // namespace

KeyPlan PlanKeys(const X11Keymap& keymap, const std::vector<KeyAction>& actions) {
  return Planner(keymap).Run(actions);
}

}  // namespace veloxa
