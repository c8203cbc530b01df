// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_ping.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace veloxa {

bool CanPing(const X11Connection& x, Window window) {
  if (window == None) return false;
  auto protocols = x.Longs(window, x.atoms().wm_protocols, XA_ATOM);
  return std::find(protocols.begin(), protocols.end(), x.atoms().net_wm_ping) != protocols.end();
}

void SendPing(const X11Connection& x, Window window, long stamp) {
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window;
  ping.xclient.message_type = x.atoms().wm_protocols;
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(x.atoms().net_wm_ping);
  ping.xclient.data.l[1] = stamp;
  ping.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(x.display(), window, False, NoEventMask, &ping);
}

std::optional<PingAnswer> AsPingAnswer(const X11Connection& x, const XEvent& event) {
  const XClientMessageEvent& m = event.xclient;
  if (event.type != ClientMessage || m.message_type != x.atoms().wm_protocols || m.format != 32 ||
      static_cast<Atom>(m.data.l[0]) != x.atoms().net_wm_ping || m.window != x.root()) {
    return std::nullopt;
  }
  return PingAnswer{static_cast<Window>(m.data.l[2]), m.data.l[1]};
}

}  // namespace veloxa
