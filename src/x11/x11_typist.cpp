// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_typist.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace veloxa {

X11Typist::X11Typist(Display* display, bool caps_locked, int group)
    : display_(display), caps_wanted_(caps_locked), group_(group) {
  if (caps_locked) XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);
}

void X11Typist::Unguard(Display* display, const Focus& focus) {
  if (focus.guarded == None) return;
  XGrabServer(display);
  Window now = None;
  int revert = 0;
  XGetInputFocus(display, &now, &revert);
  if (now == focus.guarded && revert == RevertToNone) XSetInputFocus(display, now, focus.revert, CurrentTime);
  XUngrabServer(display);
  XFlush(display);
}

X11Typist::~X11Typist() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  }
  if (group_changed_) XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned>(group_));
  if (caps_wanted_) XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
  XFlush(display_);
}

bool X11Typist::Send(const std::vector<KeyEvent>& events, Focus& focus) {
  XGrabServer(display_);
  Window now = None;
  int revert = 0;
  XGetInputFocus(display_, &now, &revert);
  bool within = now == focus.window || (now != None && now != PointerRoot && IsWithin(display_, now, focus.top));
  if (within) {
    // The server may learn in the middle of the events that the window's
    // program has ended; the focus then falls to no window, and the keys
    // go nowhere rather than to the window under the pointer.
    if (now != focus.guarded) {
      focus.revert = revert;
      XSetInputFocus(display_, now, RevertToNone, CurrentTime);
      focus.guarded = now;
    }
    focus.window = now;
    for (const KeyEvent& event : events) {
      switch (event.kind) {
        case KeyEvent::Kind::kPress:
          XTestFakeKeyEvent(display_, event.code, True, CurrentTime);
          held_.push_back(static_cast<KeyCode>(event.code));
          break;
        case KeyEvent::Kind::kRelease:
          XTestFakeKeyEvent(display_, event.code, False, CurrentTime);
          if (auto it = std::find(held_.begin(), held_.end(), event.code); it != held_.end()) held_.erase(it);
          break;
        case KeyEvent::Kind::kToggleCapsLock:
          caps_wanted_ = !caps_wanted_;
          break;
        case KeyEvent::Kind::kLockGroup:
          XkbLockGroup(display_, XkbUseCoreKbd, event.code);
          group_changed_ = true;
          break;
      }
    }
  }
  XUngrabServer(display_);
  XFlush(display_);
  return within;
}

}  // namespace veloxa
