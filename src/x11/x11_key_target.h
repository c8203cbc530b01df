// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the key sender knows of a window it types into: how many keys it
// sent there, how many of them the window has confirmed it took, and, for
// a window that cannot confirm, by when it has surely taken them.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>

namespace veloxa {

using KeyClock = std::chrono::steady_clock;

// A window that cannot confirm is taken to need at most this long per key,
// plus the margin, once the keys before have been taken. xterm takes about
// 50,000 keys a second and a Tk text window about 1,000; a Tk text line
// that grows to many thousand characters slows that to a few hundred. On a
// busy machine a Tk window was seen more than four seconds behind: the
// margin covers such a stall.
inline constexpr std::chrono::milliseconds kUnconfirmedTimePerKey{10};
inline constexpr std::chrono::milliseconds kUnconfirmedMargin{6000};

struct KeyTarget {
  struct Ping {
    long stamp;
    std::uint64_t sent;  // keys sent before it
  };

  Window window = None;   // the top-level window
  bool confirms = false;  // answers _NET_WM_PING
  bool gone = false;      // destroyed: it takes no more keys, nor mistakes any
  std::uint64_t sent = 0;
  std::uint64_t taken = 0;
  std::deque<Ping> pings;  // unanswered, oldest first
  // For a window that cannot confirm: when it has taken every key sent.
  KeyClock::time_point drained{};

  // all_drained: when every window that cannot confirm has surely taken
  // the keys sent to any of them.
  void NoteSent(std::uint64_t keys, KeyClock::time_point now, KeyClock::time_point& all_drained) {
    sent += keys;
    if (confirms) return;
    all_drained = std::max(all_drained, now) + keys * kUnconfirmedTimePerKey;
    drained = all_drained;
  }
};

// Keys sent to a target up to some point: the last keys typed with one of
// our bound keycodes, or the last keys of a call that waits.
struct KeyUse {
  static KeyUse Now(const std::shared_ptr<KeyTarget>& target) {
    return {target, target->sent, target->drained + kUnconfirmedMargin};
  }

  std::shared_ptr<KeyTarget> target;
  std::uint64_t keys = 0;        // the target's count of keys sent, up to this use
  KeyClock::time_point until{};  // when it has surely taken them, if it cannot confirm

  // Whether the window has taken the keys: it said so, or the time they
  // may need has passed.
  bool Taken(KeyClock::time_point now) const { return target->confirms ? target->taken >= keys : now >= until; }
  // Taken, or they can no longer arrive as anything.
  bool Settled(KeyClock::time_point now) const { return !target || target->gone || Taken(now); }
};

}  // namespace veloxa
