// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timer.h"

namespace veloxa {

Timer::Timer(Clock& clock, int interval_ms, bool enabled)
    : clock_(clock), interval_(interval_ms < 0 ? 0 : interval_ms), enabled_(false) {
  SetEnabled(enabled);
}

Timer::~Timer() { Disarm(); }

void Timer::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  Disarm();
  if (enabled_ && interval_ > 0) Arm();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Disarm();
  if (enabled_ && interval_ > 0) Arm();
}

void Timer::Arm() {
  pending_ = clock_.CallEvery(interval_, [this] { Fire(); });
}

void Timer::Disarm() {
  if (pending_) clock_.Cancel(pending_);
  pending_ = 0;
}

// The clock drops the calls that fall due while the handler runs; a handler
// that stops and starts its own timer arms a new call, which must wait too.
void Timer::Fire() {
  if (running_handler_) return;
  running_handler_ = true;
  signal_timer.emit();
  running_handler_ = false;
}

}  // namespace veloxa
