// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock that moves only when a test advances it, so that the test says
// when each timer of the program fires.
#include "core/clock.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

namespace veloxa {

class ManualClock : public Clock {
 public:
  std::int64_t NowMs() const override { return now_; }
  std::chrono::system_clock::time_point WallNow() const override;
  Handle CallAfter(int ms, Callback callback) override;
  Handle CallEvery(int ms, Callback callback) override;
  void Cancel(Handle handle) override;

  // Moves time forward, running every callback that falls due on the way,
  // in order, each at its own moment. Callbacks may advance the clock
  // themselves (a "modal" box waiting inside a handler).
  void Advance(std::int64_t ms);
  void SetWall(std::chrono::system_clock::time_point wall) { wall_base_ = wall; }

 private:
  std::int64_t now_ = 0;
  std::chrono::system_clock::time_point wall_base_{};
  struct Call {
    Callback callback;
    int every = 0;  // 0: once
  };
  std::multimap<std::pair<std::int64_t, Handle>, Call> queue_;
  // The repeating call whose callback runs now, and whether it was
  // cancelled meanwhile.
  Handle running_ = 0;
  bool running_cancelled_ = false;
  Handle next_ = 1;
};

inline std::chrono::system_clock::time_point ManualClock::WallNow() const {
  return wall_base_ + std::chrono::milliseconds(now_);
}

inline Clock::Handle ManualClock::CallAfter(int ms, Callback callback) {
  Handle handle = next_++;
  queue_.emplace(std::make_pair(now_ + (ms < 0 ? 0 : ms), handle), Call{std::move(callback)});
  return handle;
}

inline Clock::Handle ManualClock::CallEvery(int ms, Callback callback) {
  Handle handle = next_++;
  const int every = ms < 1 ? 1 : ms;
  queue_.emplace(std::make_pair(now_ + every, handle), Call{std::move(callback), every});
  return handle;
}

inline void ManualClock::Cancel(Handle handle) {
  if (handle == running_) running_cancelled_ = true;
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->first.second == handle) {
      queue_.erase(it);
      return;
    }
  }
}

inline void ManualClock::Advance(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  while (!queue_.empty() && queue_.begin()->first.first <= target) {
    auto first = queue_.begin();
    const auto [due, handle] = first->first;
    if (due > now_) now_ = due;
    Call call = std::move(first->second);
    queue_.erase(first);
    if (call.every == 0) {
      call.callback();
      continue;
    }
    // Out of the queue while it runs, so an advance inside it skips it.
    const Handle outer = running_;
    const bool outer_cancelled = running_cancelled_;
    running_ = handle;
    running_cancelled_ = false;
    call.callback();
    const bool cancelled = running_cancelled_;
    running_ = outer;
    running_cancelled_ = outer_cancelled;
    if (cancelled) continue;
    std::int64_t next = due + call.every;
    if (next <= now_) next += ((now_ - next) / call.every + 1) * call.every;
    queue_.emplace(std::make_pair(next, handle), std::move(call));
  }
  if (target > now_) now_ = target;
}

}  // namespace veloxa
