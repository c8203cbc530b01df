#include "core/clock.h"

#include <glibmm/main.h>

namespace veloxa {

GlibClock::~GlibClock() {
  for (auto& [handle, source] : pending_) source.disconnect();
}

std::int64_t GlibClock::NowMs() const { return g_get_monotonic_time() / 1000; }

std::chrono::system_clock::time_point GlibClock::WallNow() const {
  return std::chrono::system_clock::now();
}

Clock::Handle GlibClock::CallAfter(int ms, Callback callback) {
  Handle handle = next_++;
  pending_[handle] = Glib::signal_timeout().connect(
      [this, handle, callback = std::move(callback)] {
        pending_.erase(handle);
        callback();
        return false;
      },
      ms < 0 ? 0 : ms);
  return handle;
}

void GlibClock::Cancel(Handle handle) {
  auto it = pending_.find(handle);
  if (it == pending_.end()) return;
  it->second.disconnect();
  pending_.erase(it);
}

std::chrono::system_clock::time_point ManualClock::WallNow() const {
  return wall_base_ + std::chrono::milliseconds(now_);
}

Clock::Handle ManualClock::CallAfter(int ms, Callback callback) {
  Handle handle = next_++;
  queue_.emplace(std::make_pair(now_ + (ms < 0 ? 0 : ms), handle), std::move(callback));
  return handle;
}

void ManualClock::Cancel(Handle handle) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->first.second == handle) {
      queue_.erase(it);
      return;
    }
  }
}

void ManualClock::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  while (!queue_.empty() && queue_.begin()->first.first <= target) {
    auto first = queue_.begin();
    if (first->first.first > now_) now_ = first->first.first;
    Callback callback = std::move(first->second);
    queue_.erase(first);
    callback();
  }
  if (target > now_) now_ = target;
}

}  // namespace veloxa
