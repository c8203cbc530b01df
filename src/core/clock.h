#pragma once
// Time for the program's timers. GlibClock runs on the GLib main loop;
// ManualClock (tests) moves only when advanced.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <glib.h>
#include <sigc++/connection.h>

namespace veloxa {

class Clock {
 public:
  using Callback = std::function<void()>;
  using Handle = std::uint64_t;

  virtual ~Clock() = default;
  // Milliseconds on a monotonic scale.
  virtual std::int64_t NowMs() const = 0;
  // The wall-clock time of day, for the status bar's clock.
  virtual std::chrono::system_clock::time_point WallNow() const = 0;
  // Runs callback once, ms from now. A cancelled or fired handle is spent.
  virtual Handle CallAfter(int ms, Callback callback) = 0;
  // Runs callback every ms (at least 1), counted from now, until cancelled.
  // Calls that fall due while the callback still runs are dropped: the next
  // one is the first on that schedule after the callback returned.
  virtual Handle CallEvery(int ms, Callback callback) = 0;
  virtual void Cancel(Handle handle) = 0;
};

class GlibClock : public Clock {
 public:
  ~GlibClock() override;
  std::int64_t NowMs() const override;
  std::chrono::system_clock::time_point WallNow() const override;
  Handle CallAfter(int ms, Callback callback) override;
  // One source for as long as the calls go on: a timer may tick many
  // times a second for as long as its window is open.
  Handle CallEvery(int ms, Callback callback) override;
  void Cancel(Handle handle) override;

 private:
  std::map<Handle, sigc::connection> pending_;
  std::map<Handle, GSource*> repeating_;
  Handle next_ = 1;
};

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

}  // namespace veloxa
