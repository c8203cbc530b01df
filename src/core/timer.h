// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's timer: an interval in milliseconds and an enabled flag.
//  - an interval of 0 never fires;
//  - enabling a timer that is already enabled keeps its running count;
//  - changing the interval of an enabled timer starts the count anew;
//  - the handler is never re-entered, and ticks that fall due while it runs
//    (a modal box inside it runs a nested main loop) are dropped.
#include "core/clock.h"

#include <sigc++/signal.h>

namespace veloxa {

class Timer {
 public:
  explicit Timer(Clock& clock, int interval_ms = 0, bool enabled = false);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  sigc::signal<void()> signal_timer;

 private:
  void Arm();
  void Disarm();
  void Fire();

  Clock& clock_;
  int interval_;
  bool enabled_;
  bool running_handler_ = false;
  Clock::Handle pending_ = 0;
};

}  // namespace veloxa
