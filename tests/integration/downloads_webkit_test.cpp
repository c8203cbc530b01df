// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads as the main window shows them, with the real engine against a
// server on 127.0.0.1 that sends a large file slowly: the status text and
// the progress bar while one runs, Stop's question, several at once, and
// the saved file opened from the status text by the desktop's program.
#include "browser/form1.h"
#include "support/form1_probes.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "support/webkit_fixture.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::Go;
using test_support::ReadBytes;
using test_support::RunUntil;
using test_support::TempDir;
using test_support::WriteBytes;

class DownloadsWebKitTest : public test_support::ProgramTest<X11Keystrokes> {
 protected:
  static void SetUpTestSuite() {
    static Gtk::Main kit(nullptr, nullptr);
    ServeSite("downloads-webkit");
    site_->Write("a.html", "<html><head><title>A</title></head><body>A</body></html>");
    test_support::InstallRecordingProgram("file-opener", "%f", {"application/octet-stream", "text/plain"},
                                          opened_log());
  }

  // Every download is saved under the name the server gives, in a folder
  // of the test's own.
  DownloadsWebKitTest()
      : ProgramTest([this](const std::string& suggested, Gtk::Window*, SaveAnswer answer) {
          answer(folder_ / suggested);
          return std::unique_ptr<SaveQuestion>();
        }) {}

  void SetUp() override {
    form_ = &Start(site_->url("/a.html"));
    ASSERT_FALSE(HasFailure()) << "the main window did not open its first page";
  }

  static fs::path opened_log() { return site_->scratch() / "opened.log"; }

  std::string StatusText() const { return form_->StatusBar1.PanelText(1); }
  bool StatusStartsWith(const std::string& start) const { return StatusText().rfind(start, 0) == 0; }
  // "HEAD: R of TOTAL, S kB/s" (or MB/s), R and S numbers.
  bool StatusIsProgress(const std::string& head, const std::string& total) const {
    const std::string text = StatusText();
    if (text.rfind(head + ": ", 0) != 0) return false;
    const char* at = text.c_str() + head.size() + 2;
    char* end = nullptr;
    std::strtod(at, &end);
    const std::string middle = " of " + total + ", ";
    if (end == at || std::string(end).rfind(middle, 0) != 0) return false;
    at = end + middle.size();
    std::strtod(at, &end);
    return end != at && (std::string(end) == " kB/s" || std::string(end) == " MB/s");
  }
  // A bar that shows part of the whole, neither empty nor full.
  bool BarShowsAShare() const {
    return form_->ProgressBar1.Value() > 0 && form_->ProgressBar1.Value() < form_->ProgressBar1.Max();
  }
  std::vector<fs::path> Saved() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_)) files.push_back(entry.path().filename());
    return files;
  }
  // Clicks the status bar's text, as the user does.
  void ClickStatusText() { test_support::Click(form_->StatusBar1, 20, form_->StatusBar1.get_allocated_height() / 2); }
  void ClickStop() { test_support::Click(form_->Command4.face(), 10, 10); }

  TempDir folder_dir_{"saved"};
  const fs::path folder_ = folder_dir_.path();
  Form1* form_ = nullptr;
};

// While it runs, the bar shows its share and the text its name, size and
// speed; at the end the text says where it went, and a click on the text
// opens the file with the desktop's program for it.
TEST_F(DownloadsWebKitTest, RunningDownloadShowsItsProgressThenOpensFromTheStatusText) {
  Go(*form_, site_->url("/data.bin?slow=2500000"));
  EXPECT_TRUE(RunUntil([&] { return StatusIsProgress("Downloading data.bin", "2.5 MB") && BarShowsAShare(); }, 20s))
      << StatusText();

  const std::string saved = "Saved data.bin in " + folder_.string();
  ASSERT_TRUE(RunUntil([&] { return StatusText() == saved; }, 30s)) << StatusText();
  EXPECT_EQ(form_->ProgressBar1.Value(), 0);
  EXPECT_EQ(fs::file_size(folder_ / "data.bin"), 2500000u);

  ClickStatusText();
  EXPECT_TRUE(RunUntil([&] { return ReadBytes(opened_log()) == (folder_ / "data.bin").string() + "\n"; }))
      << ReadBytes(opened_log());
  EXPECT_TRUE(boxes_.shown.empty());
  fs::remove(opened_log());
}

// A file gone since it was saved cannot be opened: the status text says so.
TEST_F(DownloadsWebKitTest, ClickOnAFileGoneSinceSavingSaysWhyItDoesNotOpen) {
  Go(*form_, site_->url("/gone.bin?slow=100000"));
  ASSERT_TRUE(RunUntil([&] { return StatusText() == "Saved gone.bin in " + folder_.string(); }, 30s)) << StatusText();
  fs::remove(folder_ / "gone.bin");
  ClickStatusText();
  EXPECT_TRUE(RunUntil([&] { return StatusText().rfind("Cannot open gone.bin: ", 0) == 0; })) << StatusText();
  EXPECT_FALSE(fs::exists(opened_log()));
}

// A download the server breaks off says so and why, and leaves nothing.
TEST_F(DownloadsWebKitTest, BrokenOffDownloadSaysItFailedAndWhy) {
  Go(*form_, site_->url("/broken.bin?slow=2000000&cut=300000"));
  EXPECT_TRUE(RunUntil([&] { return StatusStartsWith("Download of broken.bin failed: "); }, 30s)) << StatusText();
  EXPECT_EQ(StatusText(), "Download of broken.bin failed: the server sent only 0.3 of 2.0 MB");
  EXPECT_TRUE(RunUntil([&] { return form_->ProgressBar1.Value() == 0 && Saved().empty(); }));
}

// Stop, or Esc, asks before cancelling a running download: No lets it end
// whole, Yes cancels it and leaves no part of it behind.
TEST_F(DownloadsWebKitTest, StopAsksBeforeCancellingARunningDownload) {
  // Stop with no download running asks nothing.
  ClickStop();
  test_support::SettleInput();
  EXPECT_TRUE(boxes_.shown.empty());

  const struct {
    const char* way;
    bool yes;
  } answers[] = {{"Stop, No", false}, {"Esc, Yes", true}};
  for (const auto& [way, yes] : answers) {
    SCOPED_TRACE(way);
    const std::string name = yes ? "cancelled.bin" : "kept.bin";
    boxes_.shown.clear();
    boxes_.yes = yes;
    Go(*form_, site_->url("/" + name + "?slow=2000000"));
    ASSERT_TRUE(RunUntil([&] { return StatusStartsWith("Downloading " + name + ": ") && BarShowsAShare(); }, 20s))
        << StatusText();
    // The page has loaded: only the download makes Esc stop something.
    yes ? test_support::PressKey(*form_, GDK_KEY_Escape) : ClickStop();
    ASSERT_TRUE(RunUntil([&] { return !boxes_.shown.empty(); }));
    EXPECT_EQ(boxes_.shown.front().text, "A download is still running. Do you want to cancel it?");
    if (yes) {
      EXPECT_TRUE(RunUntil([&] { return StatusText() == "Download cancelled"; })) << StatusText();
      EXPECT_TRUE(RunUntil([&] { return !fs::exists(folder_ / name) && Saved().size() == 1; }));
    } else {
      EXPECT_TRUE(RunUntil([&] { return StatusText() == "Saved " + name + " in " + folder_.string(); }, 30s))
          << StatusText();
      EXPECT_EQ(fs::file_size(folder_ / name), 2000000u);
    }
    EXPECT_EQ(form_->ProgressBar1.Value(), 0);
  }
  EXPECT_EQ(Saved(), std::vector<fs::path>{"kept.bin"});
}

// Closing the window would cancel a running download: it asks first, and
// No keeps the window and lets the download end whole.
TEST_F(DownloadsWebKitTest, ClosingTheWindowAsksBeforeCancellingARunningDownload) {
  boxes_.yes = false;
  Go(*form_, site_->url("/closing.bin?slow=2000000"));
  ASSERT_TRUE(RunUntil([&] { return StatusStartsWith("Downloading closing.bin: ") && BarShowsAShare(); }, 20s))
      << StatusText();
  test_support::PressCloseBox(*form_);
  ASSERT_TRUE(RunUntil([&] { return !boxes_.shown.empty(); }));
  EXPECT_EQ(boxes_.shown.front().text, "A download is still running. Do you want to cancel it?");
  EXPECT_TRUE(RunUntil([&] { return StatusText() == "Saved closing.bin in " + folder_.string(); }, 30s))
      << StatusText();
  EXPECT_EQ(fs::file_size(folder_ / "closing.bin"), 2000000u);
  EXPECT_EQ(windows_.Instance<Form1>(), form_);
  EXPECT_TRUE(form_->get_visible());
}

// Two at once are counted and summed; Stop's Yes cancels both.
TEST_F(DownloadsWebKitTest, TwoDownloadsAtOnceAreCountedAndCancelledTogether) {
  boxes_.yes = true;
  Go(*form_, site_->url("/one.bin?slow=3000000"));
  ASSERT_TRUE(RunUntil([&] { return StatusStartsWith("Downloading one.bin: "); }, 20s)) << StatusText();
  Go(*form_, site_->url("/two.bin?slow=3000000"));
  EXPECT_TRUE(RunUntil([&] { return StatusIsProgress("2 downloads", "6.0 MB") && BarShowsAShare(); }, 20s))
      << StatusText();

  ClickStop();
  ASSERT_TRUE(RunUntil([&] { return !boxes_.shown.empty(); }));
  EXPECT_EQ(boxes_.shown.front().text, "2 downloads are still running. Do you want to cancel them?");
  // Both have ended once the bar is empty.
  EXPECT_TRUE(RunUntil([&] { return form_->ProgressBar1.Value() == 0; }));
  EXPECT_EQ(StatusText(), "Download cancelled");
  EXPECT_TRUE(Saved().empty());
}

}  // namespace
}  // namespace veloxa
