#include "x11/x11_typist.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace veloxa {

X11Typist::X11Typist(Display* display, bool caps_locked)
    : display_(display), caps_wanted_(caps_locked) {
  if (caps_locked) XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);
}

X11Typist::~X11Typist() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  }
  if (caps_wanted_) XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
  XFlush(display_);
}

void X11Typist::Send(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& event : events) {
    switch (event.kind) {
      case KeyEvent::Kind::kPress:
        XTestFakeKeyEvent(display_, event.keycode, True, CurrentTime);
        held_.push_back(event.keycode);
        break;
      case KeyEvent::Kind::kRelease:
        XTestFakeKeyEvent(display_, event.keycode, False, CurrentTime);
        if (auto it = std::find(held_.begin(), held_.end(), event.keycode); it != held_.end()) {
          held_.erase(it);
        }
        break;
      case KeyEvent::Kind::kToggleCapsLock:
        caps_wanted_ = !caps_wanted_;
        break;
    }
  }
}

}  // namespace veloxa
