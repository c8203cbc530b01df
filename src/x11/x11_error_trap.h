// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collects the X errors of one connection while it lives, so that a window
// that vanished between two requests makes a call fail instead of ending
// the program through the default error handler. Errors of other
// connections (GDK's) go on to the handler that was installed before.
#include <X11/Xlib.h>

namespace veloxa {

class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  // Syncs first, so errors of requests made in this scope land here.
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Syncs and tells whether any request failed since the last call.
  bool TakeFailure();

 private:
  static int Handle(Display* display, XErrorEvent* event);

  Display* display_;
  XErrorHandler previous_;
  X11ErrorTrap* outer_;
  bool failed_ = false;
};

}  // namespace veloxa
