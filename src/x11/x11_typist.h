// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends planned key events through XTest, a stretch at a time. Caps Lock
// is off while it types, so it does not turn the case of the text; when
// the typist goes, every key it still holds is released (a call that
// stopped halfway leaves no Ctrl down), the layout group is locked as it
// was, and Caps Lock is set as it was, or toggled as the keys asked.
#include "x11/x11_key_plan.h"
#include "x11/x11_windows.h"

#include <vector>

namespace veloxa {

class X11Typist {
 public:
  X11Typist(Display* display, bool caps_locked, int group);
  ~X11Typist();
  X11Typist(const X11Typist&) = delete;
  X11Typist& operator=(const X11Typist&) = delete;

  // Sends the events if the keyboard focus is still within focus.top, and
  // sends nothing otherwise. The check and the events go under one server
  // grab, so that nothing can move the focus in between: the window
  // manager focusing another window once the target has gone, the user
  // clicking elsewhere. Follows the focus within the window, and has it
  // revert to no window should the window go.
  bool Send(const std::vector<KeyEvent>& events, Focus& focus);
  // Has the focus revert as it did before Send, if it is still there.
  static void Unguard(Display* display, const Focus& focus);

 private:
  Display* display_;
  std::vector<KeyCode> held_;
  bool caps_wanted_;
  int group_;
  bool group_changed_ = false;
};

}  // namespace veloxa
