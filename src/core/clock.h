// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time for the program's timers. GlibClock runs on the GLib main loop;
// the tests' clock (tests/fakes/manual_clock.h) moves only when advanced.
#include <glib.h>
#include <sigc++/connection.h>
#include <sigc++/signal.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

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

  // Runs callback as each second of the wall clock begins, until the
  // connection is ended. All of a clock's callbacks share one wake-up a
  // second. A call may come a moment early: the second it reads from
  // WallNow() is then the one before.
  sigc::connection CallEachSecond(Callback callback);

 private:
  void TurnSecond();
  // The next turn of the second; the clock drops it when destroyed.
  void ScheduleSecond();

  sigc::signal<void()> each_second_;
  bool second_scheduled_ = false;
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

}  // namespace veloxa
