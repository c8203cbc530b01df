// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_error_trap.h"

namespace veloxa {
namespace {

// All X calls of the program run on the user-interface thread, so the
// innermost trap is plain global state.
X11ErrorTrap* g_innermost = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), previous_(XSetErrorHandler(&X11ErrorTrap::Handle)), outer_(g_innermost) {
  g_innermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
  XSync(display_, False);
  g_innermost = outer_;
  XSetErrorHandler(previous_);
}

bool X11ErrorTrap::TakeFailure() {
  XSync(display_, False);
  bool failed = failed_;
  failed_ = false;
  return failed;
}

int X11ErrorTrap::Handle(Display* display, XErrorEvent* event) {
  X11ErrorTrap* outermost = nullptr;
  for (X11ErrorTrap* trap = g_innermost; trap; trap = trap->outer_) {
    if (trap->display_ == display) {
      trap->failed_ = true;
      return 0;
    }
    outermost = trap;
  }
  return outermost && outermost->previous_ ? outermost->previous_(display, event) : 0;
}

}  // namespace veloxa
