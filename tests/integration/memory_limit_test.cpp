// SPDX-License-Identifier: GPL-3.0-or-later
// A page that takes memory without end, in the main window as the program
// builds it, with the real engine and a small memory limit read from the
// settings file: the program's watchdog ends the page's process within a
// second (the engine's own check comes only every 30 s), the view says so,
// and the window goes on to the next address. A process of the engine's own
// limit is one per run, so these cases have a binary of their own.
//
// Should the limit not hold, a watchdog ends any process this test started
// that grows past 2 GiB, so that the machine never runs short.
#include "browser/form1.h"
#include "settings/settings.h"
#include "support/form1_probes.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "support/webkit_fixture.h"
#include "web/web_process_watchdog.h"
#include "web/webkit_context.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::RunUntil;
using test_support::WriteBytes;

constexpr long kWatchdogKiB = 2L * 1024 * 1024;

// The parent of process `pid`, or 0 when it has gone.
pid_t ParentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The name in parentheses may hold blanks; the state and parent follow it.
  std::istringstream rest(line.substr(line.rfind(')') + 1));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

bool DescendsFromThisProcess(pid_t pid) {
  for (pid_t at = pid; at > 1; at = ParentOf(at)) {
    if (at == getpid()) return true;
  }
  return false;
}

// Ends, from a thread of its own, any process below this one that holds
// more than 2 GiB, and remembers that it had to.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool fired() const { return fired_; }

 private:
  void Watch() {
    while (!stop_) {
      for (const auto& entry : fs::directory_iterator("/proc", fs::directory_options::skip_permission_denied)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        if (pid != getpid() && ResidentKiB(pid) > kWatchdogKiB && DescendsFromThisProcess(pid)) {
          ::kill(pid, SIGKILL);
          fired_ = true;
        }
      }
      std::this_thread::sleep_for(100ms);
    }
  }

  std::atomic<bool> stop_ = false;
  std::atomic<bool> fired_ = false;
  std::thread thread_;
};

// Takes 16 MiB every 50 ms and writes to it, so that the memory is really
// the process's, until the process is ended.
constexpr const char* kHogPage = R"(<!DOCTYPE html>
<html><head><title>Hog</title></head><body><p>Taking memory</p><script>
const kept = [];
function grow() {
  kept.push(new Uint8Array(16 * 1024 * 1024).fill(7));
  setTimeout(grow, 50);
}
grow();
</script></body></html>)";

std::string Page(const std::string& title) {
  return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

std::string Caption(const std::string& title) { return "[Veloxa 5.0] - " + title; }

class MemoryLimitTest : public test_support::ProgramTest<X11Keystrokes> {
 protected:
  // The limit is read as the program reads it at start, before the first
  // web view exists.
  static void SetUpTestSuite() {
    WriteBytes(SettingsFile(), "[Engine]\nWebProcessMemoryLimitMB=300\n");
    std::ostringstream errors;
    const Settings settings = LoadSettings(SettingsFile(), errors);
    ASSERT_EQ(errors.str(), "");
    limit_mb_ = settings.web_process_memory_limit_mb;
    SetWebProcessMemoryLimit(limit_mb_);

    // Watching from before the first web process until the last has gone.
    watchdog_.emplace();
    ServeSite("memory-limit");
    site_->Write("a.html", Page("Page A"));
    site_->Write("b.html", Page("Page B"));
    site_->Write("hog.html", kHogPage);
  }

  static void TearDownTestSuite() {
    SiteTest::TearDownTestSuite();
    watchdog_.reset();
  }

  // The program's watchdog is handed to the view before the first page,
  // and taken back before it goes, as it goes before the view.
  void SetUp() override { web_.SetMemoryWatchdog(&memory_watchdog_); }
  void TearDown() override { web_.SetMemoryWatchdog(nullptr); }

  Form1& Start(const std::string& address) {
    Form1& form = ProgramTest::Start(address);
    EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page A"); }));
    return form;
  }

  // Types `address` into the address box and presses Enter.
  void TypeAddress(Form1& form, const std::string& address) {
    Gtk::Entry& entry = *form.Combo1.get_entry();
    test_support::Click(entry, 10, entry.get_allocated_height() / 2);
    entry.set_text(address);
    test_support::PressKey(form, GDK_KEY_Return);
  }

  static inline std::optional<Watchdog> watchdog_;
  static inline std::uint32_t limit_mb_ = 0;

  WebProcessWatchdog memory_watchdog_{clock_, limit_mb_};
};

TEST_F(MemoryLimitTest, PageOverTheLimitIsStoppedOnceAndTheWindowGoesOn) {
  Form1& form = Start(site_->url("/a.html"));

  TypeAddress(form, site_->url("/hog.html"));
  ASSERT_TRUE(RunUntil([&] { return form.get_title() == Caption("The page stopped"); }, 60s));
  EXPECT_FALSE(watchdog_->fired()) << "the page grew past 2 GiB: the limit did not hold";
  EXPECT_NE(PageText().find("It used more memory than allowed."), std::string::npos) << PageText();

  // The stopped page stays; the page that took the memory is not asked
  // for again behind the user's back.
  RunUntil([] { return false; }, 3s);
  EXPECT_EQ(form.get_title(), Caption("The page stopped"));
  EXPECT_EQ(site_->Requests("/hog.html"), 1);

  TypeAddress(form, site_->url("/b.html"));
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page B"); }));
  EXPECT_EQ(PageText(), "Page B");
  EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
}  // namespace veloxa

int main(int argc, char** argv) { return veloxa::test_support::RunTests(argc, argv); }
