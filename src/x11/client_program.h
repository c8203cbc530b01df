// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program that the keystroke service may type into, named by one of its
// windows. It holds no Xlib type, so that the windows can keep it.
#include <string>

namespace veloxa {

// The windows of the program that owns a window brought to the front: that
// window, and every window with its client leader or its process.
struct ClientProgram {
  unsigned long window = 0;
  unsigned long leader = 0;  // 0: the window names none
  long pid = 0;              // 0: the window names none
  std::string title;         // of the window activated, for messages
};

}  // namespace veloxa
