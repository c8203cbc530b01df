// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks a window whether its program has handled everything sent to it so
// far, with the _NET_WM_PING round trip of the window-manager protocols.
//
// Key events, and the ping after them, reach the program in the order they
// were sent; a toolkit answers the ping when it reads it from its queue,
// after it has dispatched the key events before it (GTK dispatches each
// event before it reads the next). An answer therefore means the program's
// key handlers have run for every key sent before the ping. It does not
// cover work those handlers defer: idle callbacks, timers, requests to
// another process such as a web page's renderer or an input method.
#include "x11/x11_connection.h"

#include <optional>

namespace veloxa {

// False for None and for a window without _NET_WM_PING in WM_PROTOCOLS
// (xterm, Tk). Such a window is never pinged: xterm takes any WM_PROTOCOLS
// message for WM_DELETE_WINDOW and closes, though a Tk window answers.
bool CanPing(const X11Connection& x, Window window);

// The answer goes to the root window: it is seen with SubstructureNotifyMask
// selected there. Each ping carries a stamp of its own, so that a late
// answer to an earlier one, or to the window manager's, is not taken for it.
void SendPing(const X11Connection& x, Window window, long stamp);

struct PingAnswer {
  Window window;
  long stamp;
};
std::optional<PingAnswer> AsPingAnswer(const X11Connection& x, const XEvent& event);

}  // namespace veloxa
