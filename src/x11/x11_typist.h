#pragma once
// Sends planned key events through XTest. Caps Lock is off while it types,
// so it does not turn the case of the text; when the typist goes, every key
// it still holds is released (a call that failed halfway leaves no Ctrl
// down), then Caps Lock is set as it was, or toggled as the keys asked.
#include "x11/x11_key_plan.h"

#include <vector>

namespace veloxa {

class X11Typist {
 public:
  X11Typist(Display* display, bool caps_locked);
  ~X11Typist();
  X11Typist(const X11Typist&) = delete;
  X11Typist& operator=(const X11Typist&) = delete;

  void Send(const std::vector<KeyEvent>& events);

 private:
  Display* display_;
  std::vector<KeyCode> held_;
  bool caps_wanted_;
};

}  // namespace veloxa
