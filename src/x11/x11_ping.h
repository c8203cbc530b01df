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

#include <chrono>

namespace veloxa {

enum class PingResult { kAnswered, kTimedOut, kCannotAsk };

// False for None, for a window without _NET_WM_PING in WM_PROTOCOLS, and
// for a window of our own process, which cannot answer while we wait on its
// thread.
bool CanPing(const X11Connection& x, Window window);
// A window of this process's GDK display.
bool IsOurWindow(Window window);

PingResult PingWindow(const X11Connection& x, Window window, std::chrono::milliseconds timeout);

}  // namespace veloxa
