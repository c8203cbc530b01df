#include "platform/timer.h"

namespace veloxa {

Timer::Timer(Clock& clock, int interval_ms, bool enabled)
    : clock_(clock), interval_(interval_ms < 0 ? 0 : interval_ms), enabled_(false) {
  SetEnabled(enabled);
}

Timer::~Timer() { disarm(); }

void Timer::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  disarm();
  if (enabled_ && interval_ > 0) arm(clock_.now_ms() + interval_);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  disarm();
  if (enabled_ && interval_ > 0) arm(clock_.now_ms() + interval_);
}

void Timer::arm(std::int64_t due) {
  due_ = due;
  pending_ = clock_.call_after(static_cast<int>(due - clock_.now_ms()), [this] { fire(); });
}

void Timer::disarm() {
  if (pending_) clock_.cancel(pending_);
  pending_ = 0;
}

void Timer::fire() {
  pending_ = 0;
  if (running_handler_) return;
  running_handler_ = true;
  signal_timer.emit();
  running_handler_ = false;
  // The handler may have stopped the timer, changed its interval (which
  // re-armed it already) or run long: skip every tick that fell due meanwhile.
  if (!enabled_ || interval_ == 0 || pending_) return;
  std::int64_t next = due_ + interval_;
  const std::int64_t now = clock_.now_ms();
  if (next <= now) next += ((now - next) / interval_ + 1) * interval_;
  arm(next);
}

}  // namespace veloxa
