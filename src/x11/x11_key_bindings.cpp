#include "x11/x11_key_bindings.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace veloxa {

std::optional<KeyStroke> KeyBindings::Find(KeySym keysym) const {
  auto it = strokes_.find(keysym);
  if (it == strokes_.end()) return std::nullopt;
  return it->second;
}

std::vector<KeyCode> KeyBindings::keycodes() const {
  std::vector<KeyCode> keys;
  for (const Entry& e : entries_) keys.push_back(e.keycode);
  return keys;
}

KeyBindings::Entry* KeyBindings::EntryOf(KeyCode keycode) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.keycode == keycode; });
  return it == entries_.end() ? nullptr : &*it;
}

void KeyBindings::Index(const Entry& e) {
  strokes_[e.plain] = {e.keycode, 0, kAnyGroup};
  if (e.shifted != e.plain) strokes_[e.shifted] = {e.keycode, ShiftMask, kAnyGroup};
}

void KeyBindings::Unindex(const Entry& e) {
  strokes_.erase(e.plain);
  strokes_.erase(e.shifted);
}

void KeyBindings::KeepHeld(const X11Keymap& keymap) {
  std::erase_if(entries_, [&](const Entry& e) {
    if (keymap.Holds({e.keycode, e.plain, e.shifted})) return false;
    Unindex(e);
    return true;
  });
}

std::vector<KeyBinding> KeyBindings::Place(const std::vector<KeyWant>& wanted, const std::vector<KeyCode>& free_keys,
                                           KeyClock::time_point now) {
  std::vector<KeyCode> pinned;
  auto is_pinned = [&](KeyCode k) { return std::find(pinned.begin(), pinned.end(), k) != pinned.end(); };
  std::vector<KeyBinding> out;
  auto emit = [&](const Entry& e) {
    std::erase_if(out, [&](const KeyBinding& b) { return b.keycode == e.keycode; });
    out.push_back({e.keycode, e.plain, e.shifted});
    pinned.push_back(e.keycode);
  };
  auto next_free = free_keys.begin();

  for (auto want_it = wanted.begin(); want_it != wanted.end(); ++want_it) {
    const KeyWant& want = *want_it;
    KeySym sym = want.keysym;
    if (auto bound = Find(sym)) {
      pinned.push_back(bound->keycode);
      continue;
    }
    auto wanted_later = [&](const Entry& e) {
      return std::any_of(want_it + 1, wanted.end(),
                         [&](const KeyWant& w) { return w.keysym == e.plain || w.keysym == e.shifted; });
    };
    KeySym lower = sym, upper = sym;
    XConvertCase(sym, &lower, &upper);
    bool cased = want.character && lower != upper && (sym == lower || sym == upper);

    if (want.character && !cased) {
      // The Shift level of a key that holds one character without case.
      // Keys typed with it earlier must have settled: one of them may have
      // been typed with Shift held.
      auto half = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.half && e.use.Settled(now);
      });
      if (half != entries_.end()) {
        half->shifted = sym;
        half->half = false;
        Index(*half);
        emit(*half);
        continue;
      }
    }

    Entry* entry = nullptr;
    while (next_free != free_keys.end() && EntryOf(*next_free)) ++next_free;
    if (next_free != free_keys.end()) {
      entries_.push_back({*next_free++, NoSymbol, NoSymbol, false, {}, now});
      entry = &entries_.back();
    } else {
      auto victim = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (is_pinned(it->keycode) || !it->use.Settled(now)) continue;
        if (victim == entries_.end() || std::pair(wanted_later(*it), it->used_at) <
                                            std::pair(wanted_later(*victim), victim->used_at)) {
          victim = it;
        }
      }
      if (victim == entries_.end()) break;
      Unindex(*victim);
      entry = &*victim;
    }
    entry->plain = cased ? lower : sym;
    entry->shifted = cased ? upper : sym;
    entry->half = want.character && !cased;
    entry->use = {};
    entry->used_at = now;
    Index(*entry);
    emit(*entry);
  }
  return out;
}

void KeyBindings::Forget(const std::vector<KeyBinding>& bindings) {
  for (const KeyBinding& b : bindings) {
    std::erase_if(entries_, [&](const Entry& e) {
      if (e.keycode != b.keycode) return false;
      Unindex(e);
      return true;
    });
  }
}

void KeyBindings::NoteUse(KeyCode keycode, const KeyUse& use, KeyClock::time_point now) {
  if (Entry* e = EntryOf(keycode)) {
    e->use = use;
    e->used_at = now;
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

std::optional<KeyClock::time_point> KeyBindings::NextIdle(KeyClock::time_point now,
                                                         KeyClock::duration keep) const {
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
  std::erase_if(entries_, [&](const Entry& e) {
    if (!e.use.Settled(now) || now - e.used_at < keep) return false;
    idle.push_back(e.keycode);
    Unindex(e);
    return true;
  });
  return idle;
}

}  // namespace veloxa
