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
  if (enabled_ && interval_ > 0) Arm(clock_.NowMs() + interval_);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Disarm();
  if (enabled_ && interval_ > 0) Arm(clock_.NowMs() + interval_);
}

void Timer::Arm(std::int64_t due) {
  due_ = due;
  pending_ = clock_.CallAfter(static_cast<int>(due - clock_.NowMs()), [this] { Fire(); });
}

void Timer::Disarm() {
  if (pending_) clock_.Cancel(pending_);
  pending_ = 0;
}

void Timer::Fire() {
  pending_ = 0;
  if (running_handler_) return;
  running_handler_ = true;
  signal_timer.emit();
  running_handler_ = false;
  // The handler may have stopped the timer, changed its interval (which
  // re-armed it already) or run long: skip every tick that fell due meanwhile.
  if (!enabled_ || interval_ == 0 || pending_) return;
  std::int64_t next = due_ + interval_;
  const std::int64_t now = clock_.NowMs();
  if (next <= now) next += ((now - next) / interval_ + 1) * interval_;
  Arm(next);
}

}  // namespace veloxa
