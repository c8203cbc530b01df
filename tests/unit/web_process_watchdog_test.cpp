// SPDX-License-Identifier: GPL-3.0-or-later
// The watchdog against real processes that hold real memory, started as
// the engine starts its web processes, through a process between; the
// window's clock moves only when the test says.
#include "web/web_process_watchdog.h"

#include "fakes/manual_clock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace veloxa {
namespace {

// A process named `name` holding `mib` of memory of its own, written to.
class HungryProcess {
 public:
  HungryProcess(const char* name, std::size_t mib) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    between_ = ::fork();
    if (between_ == 0) {
      ::prctl(PR_SET_NAME, "bwrap");
      const pid_t hungry = ::fork();
      if (hungry == 0) Hunger(name, mib, ready[1]);
      int status = 0;
      ::waitpid(hungry, &status, 0);
      ::_exit(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    ::close(ready[1]);
    EXPECT_EQ(::read(ready[0], &hungry_, sizeof hungry_), static_cast<ssize_t>(sizeof hungry_));
    ::close(ready[0]);
  }
  HungryProcess(const HungryProcess&) = delete;
  HungryProcess& operator=(const HungryProcess&) = delete;

  // The signal that ended it, ending it with SIGTERM if it still runs.
  int End() {
    int status = 0;
    if (::waitpid(between_, &status, WNOHANG) == 0) {
      ::kill(hungry_, SIGTERM);
      ::waitpid(between_, &status, 0);
    }
    return WEXITSTATUS(status);
  }

 private:
  [[noreturn]] static void Hunger(const char* name, std::size_t mib, int ready) {
    ::prctl(PR_SET_NAME, name);
    // Never left behind by a test that fails half-way.
    ::alarm(60);
    const std::size_t bytes = mib << 20;
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) std::memset(memory, 7, bytes);
    const pid_t self = ::getpid();
    if (::write(ready, &self, sizeof self) != sizeof self) ::_exit(1);
    for (;;) ::pause();
  }

  pid_t between_ = -1;
  pid_t hungry_ = -1;
};

struct Case {
  const char* name;
  std::size_t holds_mib;
  std::uint32_t limit_mb;
  int ended_by;
};

class WebProcessWatchdogTest : public testing::TestWithParam<Case> {};

TEST_P(WebProcessWatchdogTest, EndsOnlyAWebProcessOverTheLimit) {
  const Case& c = GetParam();
  ManualClock clock;
  WebProcessWatchdog watchdog(clock, c.limit_mb);
  HungryProcess process(c.name, c.holds_mib);
  watchdog.Refresh();
  clock.Advance(3000);
  EXPECT_EQ(process.End(), c.ended_by);
  EXPECT_EQ(watchdog.TakeEnded(), c.ended_by == SIGKILL);
  EXPECT_FALSE(watchdog.TakeEnded()) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(Processes, WebProcessWatchdogTest,
                         testing::Values(Case{WebProcessWatchdog::kWebProcessName, 96, 32, SIGKILL},
                                         Case{WebProcessWatchdog::kWebProcessName, 16, 256, SIGTERM},
                                         Case{"Xvfb", 96, 32, SIGTERM}));

TEST(WebProcessWatchdog, ALaterLookFindsAProcessStartedSince) {
  ManualClock clock;
  WebProcessWatchdog watchdog(clock, 32);
  watchdog.Refresh();
  HungryProcess started_later(WebProcessWatchdog::kWebProcessName, 96);
  clock.Advance(2000);
  watchdog.Refresh();
  clock.Advance(1000);
  EXPECT_EQ(started_later.End(), SIGKILL);
}

TEST(WebProcessWatchdog, AnEndLongReportedNoLongerExplainsAStop) {
  ManualClock clock;
  WebProcessWatchdog watchdog(clock, 32);
  HungryProcess process(WebProcessWatchdog::kWebProcessName, 96);
  watchdog.Refresh();
  clock.Advance(1000);
  EXPECT_EQ(process.End(), SIGKILL);
  clock.Advance(60 * 1000);
  EXPECT_FALSE(watchdog.TakeEnded());
}

TEST(WebProcessWatchdog, WithoutALimitNothingIsEnded) {
  ManualClock clock;
  WebProcessWatchdog watchdog(clock, 0);
  HungryProcess process(WebProcessWatchdog::kWebProcessName, 96);
  watchdog.Refresh();
  clock.Advance(3000);
  EXPECT_EQ(process.End(), SIGTERM);
}

}  // namespace
}  // namespace veloxa
