// SPDX-License-Identifier: GPL-3.0-or-later
// The trail cleaner.
#include "form1_fixture.h"
#include "support/layout_check.h"
#include "support/temp_dir.h"
#include "support/user_input.h"

#include <gdk/gdkkeysyms.h>

#include <set>

namespace veloxa {
namespace {

namespace fs = std::filesystem;

class Form15Test : public BrowserTest {
 protected:
  Form15& Open(Form1& form) {
    test_support::Go(form, "Trail");
    Pump();
    return *windows.Instance<Form15>();
  }
  static fs::path Drive(const std::string& path) { return DriveCRoot() / path; }
  static std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(Form15Test, OpensWithTheButtonFocusedAtItsPlaces) {
  Form1& form = Start();
  Form15& trail = Open(form);
  EXPECT_TRUE(trail.get_visible());
  EXPECT_EQ(trail.get_title(), "Clear Internet Trail");
  EXPECT_EQ(trail.get_focus(), &trail.Command1);
  EXPECT_EQ(trail.Label1.get_text(),
            "You can clear your computer of all files indicating what Internet Sites you have visited.");
  test_support::ExpectPlaces(*trail.get_child(), {{"Label1", &trail.Label1, 0, 0, 2175, 615},
                                                  {"Command1", &trail.Command1, 0, 720, 2175, 495}});
  // The whole caption can be read: its wrapped lines fit the label.
  int text_width = 0, text_height = 0;
  trail.Label1.get_layout()->get_pixel_size(text_width, text_height);
  EXPECT_LE(text_width, trail.Label1.get_allocated_width());
  EXPECT_LE(text_height, trail.Label1.get_allocated_height())
      << trail.Label1.get_layout()->get_line_count() << " lines";
}

// The engine lets go first; the window stays blocked until the files are
// gone and the engine has its cookie file again, and only then says so.
TEST_F(Form15Test, ClearTrailEmptiesTheFourFoldersAfterTheEngineAndThenCloses) {
  const char* folders[] = {"Windows/Cookies", "Windows/Temporary Internet Files", "Windows/Temp", "Temp"};
  for (const char* folder : folders) {
    WriteBytes(Drive(folder) / "file.txt", "x");
    WriteBytes(Drive(folder) / "no extension", "x");
    WriteBytes(Drive(folder) / ".hidden", "x");
    WriteBytes(Drive(folder) / "sub" / "kept.txt", "kept");
  }
  Form1& form = Start();
  Form15& trail = Open(form);
  browsing_data.answer_by_itself = false;
  std::set<std::string> cookies_when_reopened;
  browsing_data.on_reopen = [&] { cookies_when_reopened = Entries(Drive("Windows/Cookies")); };
  trail.Command1.clicked();

  EXPECT_EQ(browsing_data.calls, std::vector<std::string>{"clear"});
  EXPECT_TRUE(fs::exists(Drive("Temp") / "file.txt"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(trail.Command1.is_sensitive());
  trail.Command1.clicked();
  test_support::PressCloseBox(trail);
  Pump();
  ASSERT_EQ(windows.Instance<Form15>(), &trail);
  EXPECT_EQ(browsing_data.calls, std::vector<std::string>{"clear"});

  std::set<std::string> left_when_told;
  boxes.while_open = [&] {
    for (const char* folder : folders) {
      for (const std::string& name : Entries(Drive(folder))) left_when_told.insert(std::string(folder) + "/" + name);
    }
  };
  browsing_data.Answer();
  Pump();
  EXPECT_EQ(browsing_data.calls, (std::vector<std::string>{"clear", "reopen"}));
  EXPECT_EQ(cookies_when_reopened, std::set<std::string>{"sub"});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Your trail is clear.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(boxes.shown[0].title, kAppTitle);
  EXPECT_EQ(left_when_told, (std::set<std::string>{"Windows/Cookies/sub", "Windows/Temporary Internet Files/sub",
                                                   "Windows/Temp/sub", "Temp/sub"}));
  for (const char* folder : folders) EXPECT_EQ(ReadBytes(Drive(folder) / "sub" / "kept.txt"), "kept");
  EXPECT_EQ(windows.Instance<Form15>(), nullptr);

  Form15& fresh = Open(form);
  EXPECT_TRUE(fresh.Command1.is_sensitive());
}

// Until the engine has cleared, no window of the program takes a click or
// a key: a page loaded meanwhile could store its visit again.
TEST_F(Form15Test, WhileTheEngineClearsTheMainWindowTakesNoInput) {
  Form1& form = Start();
  Form15& trail = Open(form);
  browsing_data.answer_by_itself = false;
  test_support::Click(trail.Command1, 10, 10);
  ASSERT_EQ(browsing_data.calls, std::vector<std::string>{"clear"});
  Gtk::Entry& address = *form.Combo1.get_entry();
  const std::string typed_before = address.get_text();
  web.calls.clear();
  auto refresh_and_type = [&] {
    test_support::Click(form.Command5.face(), 5, 5);
    test_support::Click(address, 5, 5);
    test_support::PressKey(form, GDK_KEY_End);
    test_support::PressKey(form, GDK_KEY_x);
  };
  refresh_and_type();
  EXPECT_EQ(web.calls, std::vector<std::string>{});
  EXPECT_EQ(std::string(address.get_text()), typed_before);

  browsing_data.Answer();
  Pump();
  ASSERT_EQ(windows.Instance<Form15>(), nullptr);
  refresh_and_type();
  EXPECT_EQ(web.calls, std::vector<std::string>{"Refresh"});
  EXPECT_EQ(std::string(address.get_text()), typed_before + "x");
}

TEST_F(Form15Test, WithoutAnyOfTheFoldersTheTrailIsClearAllTheSame) {
  Form1& form = Start();
  fs::remove_all(DriveCRoot());
  Open(form).Command1.clicked();
  Pump();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Your trail is clear.");
  EXPECT_EQ(windows.Instance<Form15>(), nullptr);
  EXPECT_FALSE(fs::exists(DriveCRoot()));
}

// A trail folder that is a link elsewhere is left alone, and the folders
// after it are cleared all the same.
TEST_F(Form15Test, ALinkedTrailFolderIsNotFollowedAndTheOthersAreCleared) {
  test_support::TempDir outside;
  outside.Write("mine.txt", "mine");
  fs::create_directories(Drive("Windows"));
  fs::create_directory_symlink(outside.path(), Drive("Windows/Cookies"));
  fs::create_directory_symlink(outside.path(), Drive("Temp"));
  WriteBytes(Drive("Windows/Temp") / "file.txt", "x");
  Form1& form = Start();
  Open(form).Command1.clicked();
  Pump();
  EXPECT_EQ(ReadBytes(outside / "mine.txt"), "mine");
  EXPECT_FALSE(fs::exists(Drive("Windows/Temp") / "file.txt"));
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Form15Test, TheCloseBoxDiscardsTheWindowAndClearsNothing) {
  WriteBytes(Drive("Temp") / "file.txt", "x");
  Form1& form = Start();
  test_support::PressCloseBox(Open(form));
  Pump();
  EXPECT_EQ(windows.Instance<Form15>(), nullptr);
  EXPECT_TRUE(browsing_data.calls.empty());
  EXPECT_TRUE(fs::exists(Drive("Temp") / "file.txt"));
}

}  // namespace
}  // namespace veloxa
