#include "x11/x11_ping.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <poll.h>

#include <algorithm>

namespace veloxa {
// GDK knows the windows of this process; _NET_WM_PID would not do, as GTK
// leaves it out where it believes it runs in a sandbox.
bool IsOurWindow(Window window) {
  GdkDisplay* display = gdk_display_get_default();
  return window != None && display && GDK_IS_X11_DISPLAY(display) &&
         gdk_x11_window_lookup_for_display(display, window) != nullptr;
}

bool CanPing(const X11Connection& x, Window window) {
  if (window == None || IsOurWindow(window)) return false;
  auto protocols = x.Longs(window, x.atoms().wm_protocols, XA_ATOM);
  return std::find(protocols.begin(), protocols.end(), x.atoms().net_wm_ping) != protocols.end();
}

PingResult PingWindow(const X11Connection& x, Window window, std::chrono::milliseconds timeout) {
  if (!CanPing(x, window)) return PingResult::kCannotAsk;
  Display* display = x.display();
  // Each ping carries its own stamp, so a late answer to an earlier one, or
  // to the window manager's, is not taken for this one's.
  static long stamp = 0;
  long this_stamp = ++stamp;

  // The answer goes to the root window for substructure listeners.
  XSelectInput(display, x.root(), SubstructureNotifyMask);
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window;
  ping.xclient.message_type = x.atoms().wm_protocols;
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(x.atoms().net_wm_ping);
  ping.xclient.data.l[1] = this_stamp;
  ping.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &ping);
  XFlush(display);

  PingResult result = PingResult::kTimedOut;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (result == PingResult::kTimedOut) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      const XClientMessageEvent& m = event.xclient;
      if (event.type == ClientMessage && m.message_type == x.atoms().wm_protocols &&
          static_cast<Atom>(m.data.l[0]) == x.atoms().net_wm_ping && m.data.l[1] == this_stamp &&
          static_cast<Window>(m.data.l[2]) == window) {
        result = PingResult::kAnswered;
      }
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (result == PingResult::kAnswered || left.count() <= 0) break;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()) + 1);
  }
  XSelectInput(display, x.root(), NoEventMask);
  XFlush(display);
  return result;
}

}  // namespace veloxa
