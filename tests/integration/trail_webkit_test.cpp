// SPDX-License-Identifier: GPL-3.0-or-later
// The trail cleaner with the real web engine, against pages served from
// 127.0.0.1: the cookies a page set are no longer sent once the trail is
// clear, neither in the running program nor after a restart, and cookies
// set afterwards are kept on disk again; what a page kept of its visits in
// its storage is gone, so it counts from 1 again.
#include "browser/form1.h"
#include "browser/state_files.h"
#include "core/drive_c.h"
#include "fakes/fake_keystrokes.h"
#include "support/form1_probes.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "support/webkit_fixture.h"
#include "tools/form15.h"
#include "web/webkit_context.h"

#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::Go;
using test_support::History;
using test_support::ReadBytes;
using test_support::RunUntil;
using test_support::WriteBytes;

// What the second run, a fresh process of this program over the same drive
// folder, is told: where to ask, and what it must find.
constexpr const char* kAskEnv = "VELOXA_TRAIL_ASK";
constexpr const char* kExpectEnv = "VELOXA_TRAIL_EXPECT";
constexpr const char* kMarker = "cache-marker-5d1f0b";

std::string SetsCookie(const std::string& cookie) {
  return "<html><head><title>set</title><script>document.cookie = '" + cookie +
         "; max-age=3600; path=/';</script></head><body>set</body></html>";
}

// Counts its visits in each storage a site keeps, under the key
// kVisitsKey, and shows the counts as its title once all are stored.
constexpr const char* kVisitsKey = "visits-4b7e";
constexpr const char* kCountsVisits = R"(<html><head><script>
const key = 'visits-4b7e';
function next(storage) {
  const n = Number(storage.getItem(key) || 0) + 1;
  storage.setItem(key, n);
  return n;
}
const local = next(localStorage), session = next(sessionStorage);
const opening = indexedDB.open('trail', 1);
opening.onupgradeneeded = () => opening.result.createObjectStore('counts');
opening.onsuccess = () => {
  const store = opening.result.transaction('counts', 'readwrite').objectStore('counts');
  store.get(key).onsuccess = (got) => {
    const indexed = (got.target.result || 0) + 1;
    store.put(indexed, key);
    store.transaction.oncomplete = () => {
      document.title = `visits: local ${local}, session ${session}, indexeddb ${indexed}`;
    };
  };
};
</script></head><body>counting</body></html>)";

std::string Visits(int n) {
  const std::string count = std::to_string(n);
  return "visits: local " + count + ", session " + count + ", indexeddb " + count;
}

// The files under `folder` that hold `text`, in UTF-8 or in UTF-16, as the
// engine's databases keep it.
std::vector<fs::path> FilesHolding(const fs::path& folder, const std::string& text) {
  std::string utf16;
  for (char c : text) utf16 += {c, '\0'};
  std::vector<fs::path> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string bytes = ReadBytes(it->path());
    if (bytes.find(text) != std::string::npos || bytes.find(utf16) != std::string::npos) files.push_back(it->path());
  }
  return files;
}

bool AnyFileHolds(const fs::path& folder, const std::string& text) { return !FilesHolding(folder, text).empty(); }

class TrailWebKitTest : public test_support::ProgramTest<FakeKeystrokes> {
 protected:
  static void SetUpTestSuite() {
    ServeSite("trail-webkit");
    site_->Write("before.html", SetsCookie("before=yes"));
    site_->Write("after.html", SetsCookie("after=yes"));
    site_->Write("counts.html", kCountsVisits);
    site_->Write("cached.html",
                 std::string("<html><head><title>cached</title></head><body>") + kMarker + "</body></html>");
  }

  // Loads `address` and waits for it to finish.
  static void Load(Form1& form, const std::string& address) {
    const std::size_t loaded = History(form).size();
    Go(form, address);
    EXPECT_TRUE(RunUntil([&] { return History(form).size() > loaded; })) << address;
  }

  // The title of the page at `address`, once it has one.
  static std::string TitleOf(Form1& form, const std::string& address) {
    RunUntil([&] { return form.WebBrowser1.LocationURL() == address && form.WebBrowser1.LocationName() != address; });
    return form.WebBrowser1.LocationName();
  }

  // The visits the page counted as it shows them, once it shows other ones
  // than `before`.
  static std::string VisitsShown(Form1& form, const std::string& before) {
    RunUntil([&] {
      const std::string title = form.WebBrowser1.LocationName();
      return title != before && title.starts_with("visits: ");
    });
    return form.WebBrowser1.LocationName();
  }

  // Clicks Refresh.
  static void Reload(Form1& form) { test_support::Click(form.Command5.face(), 5, 5); }

  // Types into the address box as the user does, and presses Enter for Go!.
  static void TypeAddress(Form1& form, const std::string& text) {
    Gtk::Entry& entry = *form.Combo1.get_entry();
    test_support::Click(entry, 5, 5);
    test_support::PressKey(form, GDK_KEY_a, Gdk::CONTROL_MASK);
    for (char c : text) test_support::PressKey(form, gdk_unicode_to_keyval(static_cast<guint32>(c)));
    test_support::PressKey(form, GDK_KEY_Return);
  }

  // The cookies the next request carries, as the server saw them.
  static std::string CookiesSent(Form1& form) {
    const std::string address = site_->url("/ask?cookies&n=" + std::to_string(++asked_));
    Load(form, address);
    return TitleOf(form, address);
  }

  // Runs this program again as a fresh process, and returns whether its
  // request carried exactly `expected`.
  static bool SecondRunSends(const std::string& expected) {
    g_setenv(kAskEnv, site_->url("/ask?cookies&n=restart").c_str(), TRUE);
    g_setenv(kExpectEnv, expected.c_str(), TRUE);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const char* argv[] = {self.c_str(), "--gtest_also_run_disabled_tests",
                          "--gtest_filter=TrailWebKitTest.DISABLED_SecondRun", nullptr};
    gint status = -1;
    GError* error = nullptr;
    const bool ran = g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr,
                                  nullptr, nullptr, &status, &error);
    if (error) ADD_FAILURE() << error->message;
    g_clear_error(&error);
    return ran && g_spawn_check_wait_status(status, nullptr);
  }

  static inline int asked_ = 0;
};

TEST_F(TrailWebKitTest, ClearTrailForgetsTheCookiesNowAndAfterARestart) {
  const fs::path cache = MapDriveC("C:\\Windows\\Temporary Internet Files");
  Form1& form = Start(site_->url("/before.html"));
  ASSERT_EQ(CookiesSent(form), "before=yes");
  Load(form, site_->url("/cached.html"));
  ASSERT_TRUE(RunUntil([&] { return AnyFileHolds(cache, kMarker); })) << "the engine cached nothing";
  WriteBytes(cache / "loose.dat", "loose");
  WriteBytes(cache / "Kept" / "kept.dat", "kept");

  Go(form, "Trail");
  Form15* trail = windows_.Instance<Form15>();
  ASSERT_NE(trail, nullptr);
  trail->Command1.clicked();
  ASSERT_TRUE(RunUntil([&] { return windows_.Instance<Form15>() == nullptr; }));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Your trail is clear.");

  EXPECT_EQ(CookiesSent(form), "none");
  EXPECT_FALSE(AnyFileHolds(cache, kMarker));
  EXPECT_FALSE(fs::exists(cache / "loose.dat"));
  EXPECT_EQ(ReadBytes(cache / "Kept" / "kept.dat"), "kept");

  // A cookie set after the clearing is kept for the next run; the one from
  // before is not.
  Load(form, site_->url("/after.html"));
  ASSERT_EQ(CookiesSent(form), "after=yes");
  EXPECT_EQ(fs::status(MapDriveC(kCookiesFile)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(SecondRunSends("after=yes"));
}

// Run only by the test above, as a fresh process.
TEST_F(TrailWebKitTest, DISABLED_SecondRun) {
  const char* ask = std::getenv(kAskEnv);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(TitleOf(Start(ask), ask), std::getenv(kExpectEnv));
}

// The page reloaded in the same view right after the message counts from 1
// again: its local storage, its session storage and its database are gone,
// and the folders that held them are empty or gone.
TEST_F(TrailWebKitTest, ClearTrailForgetsWhatPagesStoredOfTheirVisits) {
  const fs::path data = MapDriveC("C:\\Windows\\Temporary Internet Files") / "Site Data";
  Form1& form = Start(site_->url("/counts.html"));
  std::string shown = VisitsShown(form, "");
  ASSERT_EQ(shown, Visits(1));
  Reload(form);
  shown = VisitsShown(form, shown);
  ASSERT_EQ(shown, Visits(2));
  // The engine writes its storage to disk in its own time.
  std::vector<fs::path> stored;
  ASSERT_TRUE(RunUntil([&] { return (stored = FilesHolding(data, kVisitsKey)).size() >= 2; }));

  TypeAddress(form, "trail");
  Form15* trail = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (trail = windows_.Instance<Form15>()) && trail->get_mapped(); }));
  test_support::Click(trail->Command1, 10, 10);
  ASSERT_TRUE(RunUntil([&] { return windows_.Instance<Form15>() == nullptr; }));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Your trail is clear.");
  EXPECT_EQ(FilesHolding(data, kVisitsKey), std::vector<fs::path>{});
  for (const fs::path& file : stored) {
    const fs::path folder = file.parent_path();
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << folder;
  }

  Reload(form);
  EXPECT_EQ(VisitsShown(form, shown), Visits(1));
}

}  // namespace
}  // namespace veloxa

int main(int argc, char** argv) { return veloxa::test_support::RunTests(argc, argv); }
