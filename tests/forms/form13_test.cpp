// SPDX-License-Identifier: GPL-3.0-or-later
// The file utilities window.
#include "form1_fixture.h"
#include "support/layout_check.h"
#include "support/temp_dir.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

#include <set>
#include <utility>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::PressKey;
using test_support::TempDir;

class Form13Test : public BrowserTest {
 protected:
  Form13& Open(Form1& form) {
    test_support::Go(form, "Utilities");
    Pump();
    return *windows.Instance<Form13>();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes.shown) texts.push_back(box.text);
    return texts;
  }
  // The user's way: Reset empties the page's box, the path is typed into
  // it, and a click on the button runs it.
  void TypeAndPress(Gtk::Button& reset, Gtk::Entry& box, const std::string& path, Gtk::Button& button) {
    test_support::Click(reset, 10, 10);
    for (char c : path) PressKey(box, gdk_unicode_to_keyval(static_cast<guint32>(c)));
    ASSERT_EQ(box.get_text(), path);
    boxes.shown.clear();
    test_support::Click(button, 10, 10);
  }
  std::set<std::string> Entries(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  TempDir files;
};

TEST_F(Form13Test, OpensOnTheDeletePageWithEmptyBoxesAndTheCaretInTheFirst) {
  Form1& form = Start();
  Form13& utilities = Open(form);
  EXPECT_TRUE(utilities.get_visible());
  EXPECT_EQ(utilities.get_title(), "File Utilities");
  EXPECT_EQ(utilities.MultiPage1.get_current_page(), 0);
  EXPECT_EQ(utilities.get_focus(), &utilities.TextBox1);
  for (Gtk::Entry* box : {&utilities.TextBox1, &utilities.TextBox2, &utilities.TextBox3, &utilities.TextBox4})
    EXPECT_EQ(box->get_text(), "");
  const char* tabs[] = {"Delete File", "Open File", "Copy File"};
  for (int page = 0; page < 3; ++page)
    EXPECT_EQ(utilities.MultiPage1.get_tab_label_text(*utilities.MultiPage1.get_nth_page(page)), tabs[page]);
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "Utilities");
}

TEST_F(Form13Test, ControlsTakeTheirTwipPlacesOnTheirPages) {
  Form1& form = Start();
  Form13& u = Open(form);
  Pump();
  test_support::ExpectPlaces(*u.MultiPage1.get_parent(), {{"MultiPage1", &u.MultiPage1, 0, 0, 4680, 2760}});
  const std::pair<Gtk::Widget*, std::vector<test_support::Place>> pages[] = {
      {&u.Page1,
       {{"TextBox1", &u.TextBox1, 120, 480, 4320, 315},
        {"Label1", &u.Label1, 120, 240, 960, 240},
        {"CommandButton1", &u.CommandButton1, 3000, 960, 1320, 480},
        {"CommandButton2", &u.CommandButton2, 3000, 1440, 1320, 480},
        {"CommandButton10", &u.CommandButton10, 360, 1320, 1680, 360}}},
      {&u.Page2,
       {{"Label2", &u.Label2, 120, 240, 960, 240},
        {"TextBox2", &u.TextBox2, 120, 480, 4320, 315},
        {"CommandButton3", &u.CommandButton3, 3000, 960, 1320, 480},
        {"CommandButton4", &u.CommandButton4, 3000, 1440, 1320, 480},
        {"CommandButton9", &u.CommandButton9, 360, 1320, 1680, 360}}},
      {&u.Page3,
       {{"Label3", &u.Label3, 120, 240, 1320, 240},
        {"TextBox3", &u.TextBox3, 120, 480, 2760, 315},
        {"CommandButton5", &u.CommandButton5, 3000, 360, 1440, 480},
        {"CommandButton6", &u.CommandButton6, 3000, 960, 1440, 480},
        {"CommandButton7", &u.CommandButton7, 3000, 1560, 1440, 480},
        {"Label4", &u.Label4, 120, 960, 1200, 240},
        {"TextBox4", &u.TextBox4, 120, 1200, 2760, 315},
        {"CommandButton8", &u.CommandButton8, 360, 1680, 1560, 360}}},
  };
  for (const auto& [page, places] : pages) {
    // Only the shown page is laid out.
    u.MultiPage1.set_current_page(u.MultiPage1.page_num(*page));
    Pump();
    test_support::ExpectPlaces(*page, places);
  }
  // Each page's area, inside the page control.
  for (Gtk::Widget* page : {static_cast<Gtk::Widget*>(&u.Page1), static_cast<Gtk::Widget*>(&u.Page2),
                            static_cast<Gtk::Widget*>(&u.Page3)}) {
    u.MultiPage1.set_current_page(u.MultiPage1.page_num(*page));
    Pump();
    int x = -1, y = -1;
    page->translate_coordinates(u.MultiPage1, 0, 0, x, y);
    EXPECT_EQ(x, TwipsToPixels(30));
    EXPECT_EQ(y, TwipsToPixels(315));
    EXPECT_EQ(page->get_allocated_width(), TwipsToPixels(4620));
    EXPECT_EQ(page->get_allocated_height(), TwipsToPixels(2415));
  }
}

TEST_F(Form13Test, AnEmptyBoxShowsItsMessageAndTouchesNoFile) {
  Form1& form = Start();
  Form13& u = Open(form);
  const fs::path kept = files.Write("kept.txt", "kept");
  struct Case {
    const char* name;
    Gtk::Button* button;
    Gtk::Entry* filled;
    const char* message;
  } cases[] = {
      {"delete", &u.CommandButton1, nullptr, "Please supply a file path."},
      {"open", &u.CommandButton3, nullptr, "Please supply a file path."},
      {"copy, no target", &u.CommandButton5, &u.TextBox3, "Please supply a source and destination path."},
      {"copy, no source", &u.CommandButton5, &u.TextBox4, "Please supply a source and destination path."},
      {"copy, neither", &u.CommandButton5, nullptr, "Please supply a source and destination path."},
      {"move, no target", &u.CommandButton6, &u.TextBox3, "Please enter a source and destination path."},
      {"move, no source", &u.CommandButton6, &u.TextBox4, "Please enter a source and destination path."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Gtk::Entry* box : {&u.TextBox1, &u.TextBox2, &u.TextBox3, &u.TextBox4}) box->set_text("");
    if (c.filled) c.filled->set_text(kept.string());
    boxes.shown.clear();
    c.button->clicked();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.message);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(boxes.shown[0].title, kAppTitle);
  }
  EXPECT_TRUE(keys.started.empty());
  EXPECT_EQ(Entries(files.path()), std::set<std::string>{"kept.txt"});
}

TEST_F(Form13Test, ABoxHoldingOneBlankIsNotEmpty) {
  Form1& form = Start();
  Form13& u = Open(form);
  for (Gtk::Entry* box : {&u.TextBox1, &u.TextBox2, &u.TextBox3, &u.TextBox4}) box->set_text(" ");
  for (Gtk::Button* button : {&u.CommandButton1, &u.CommandButton5, &u.CommandButton6}) button->clicked();
  u.CommandButton3.clicked();
  // Each tried the path as typed, which names no whole path.
  ASSERT_EQ(Shown().size(), 3u);
  for (const std::string& text : Shown()) EXPECT_EQ(text, "\" \" is not a whole path: start it with C:\\ or with /.");
  EXPECT_EQ(keys.started, std::vector<std::string>{" "});
}

TEST_F(Form13Test, DeleteRemovesTheMatchingFilesOfTheFolderAndKeepsItsText) {
  Form1& form = Start();
  Form13& u = Open(form);
  files.Write("a.txt", "a");
  files.Write("b.txt", "b");
  files.Write("c.doc", "c");
  files.Write("sub/d.txt", "d");
  const std::string pattern = (files / "*.txt").string();
  u.TextBox1.set_text(pattern);
  u.CommandButton1.clicked();
  EXPECT_EQ(Shown(), std::vector<std::string>{"File Deleted."});
  EXPECT_EQ(Entries(files.path()), (std::set<std::string>{"c.doc", "sub"}));
  EXPECT_EQ(ReadBytes(files / "sub" / "d.txt"), "d");
  EXPECT_EQ(u.TextBox1.get_text(), pattern);
}

TEST_F(Form13Test, DeleteLeavesHiddenAndReadOnlyFilesAndSaysWhichAndWhy) {
  Form1& form = Start();
  Form13& u = Open(form);
  for (const char* name : {".bashrc", ".profile", ".gitconfig", "notes.txt", "locked.txt", "a.doc"})
    files.Write(name, name);
  fs::permissions(files / "locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    std::string path;
    std::vector<std::string> says;
    bool deleted_some;
    std::set<std::string> left;
  } cases[] = {
      {(files / "*.*").string(),
       {"3 hidden files were left, as a pattern does not delete hidden files: \".bashrc\", \".gitconfig\", "
        "\".profile\".",
        "1 read-only file was left, as read-only files are not deleted: \"locked.txt\"."},
       true,
       {".bashrc", ".gitconfig", ".profile", "locked.txt"}},
      {(files / "*").string(),
       {"No file was deleted in", "\".bashrc\"", "\"locked.txt\""},
       false,
       {".bashrc", ".gitconfig", ".profile", "locked.txt"}},
      {(files / "locked.txt").string(),
       {"locked.txt\" is read-only, so it was not deleted."},
       false,
       {".bashrc", ".gitconfig", ".profile", "locked.txt"}},
      {(files / ".profile").string(), {}, true, {".bashrc", ".gitconfig", "locked.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TypeAndPress(u.CommandButton2, u.TextBox1, c.path, u.CommandButton1);
    ASSERT_EQ(Shown().size(), 1u);
    const std::string said = Shown()[0];
    EXPECT_EQ(said.rfind("File Deleted.", 0) == 0, c.deleted_some) << said;
    if (c.says.empty()) {
      EXPECT_EQ(said, "File Deleted.");
    }
    for (const std::string& text : c.says) EXPECT_NE(said.find(text), std::string::npos) << said;
    EXPECT_EQ(Entries(files.path()), c.left);
  }
}

TEST_F(Form13Test, APathOnDriveCThatLeavesItByALinkedFolderIsRefused) {
  Form1& form = Start();
  Form13& u = Open(form);
  const fs::path outside = files / "outside";
  files.Write("outside/keep.txt", "keep");
  fs::create_directories(DriveCRoot());
  fs::create_directory_symlink(outside, DriveCRoot() / "Temp");
  const std::string refused = "\"C:\\Temp\" is a symbolic link to \"" + outside.string() + "\"";

  TypeAndPress(u.CommandButton2, u.TextBox1, "C:\\Temp\\*.*", u.CommandButton1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].find(refused), 0u) << Shown()[0];

  u.MultiPage1.set_current_page(2);
  TypeAndPress(u.CommandButton7, u.TextBox3, "C:\\Temp\\keep.txt", u.CommandButton6);
  // Move: the source is typed, the target is the other box.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Please enter a source and destination path.");
  test_support::Click(u.TextBox4, 10, 10);
  for (char c : (files / "moved.txt").string()) PressKey(u.TextBox4, gdk_unicode_to_keyval(static_cast<guint32>(c)));
  boxes.shown.clear();
  test_support::Click(u.CommandButton6, 10, 10);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].find(refused), 0u) << Shown()[0];

  EXPECT_EQ(Entries(outside), std::set<std::string>{"keep.txt"});
  EXPECT_FALSE(fs::exists(files / "moved.txt"));
}

TEST_F(Form13Test, CopyReplacesTheTargetAndMoveRemovesTheSource) {
  Form1& form = Start();
  Form13& u = Open(form);
  const fs::path source = files.Write("source.txt", "new");
  const fs::path target = files.Write("target.txt", "old");
  u.TextBox3.set_text(source.string());
  u.TextBox4.set_text(target.string());
  u.CommandButton5.clicked();
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(ReadBytes(source), "new");

  const fs::path moved = files / "moved.txt";
  u.TextBox4.set_text(moved.string());
  u.CommandButton6.clicked();
  EXPECT_EQ(ReadBytes(moved), "new");
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"File Copied.", "File Moved."}));
}

TEST_F(Form13Test, AFailureSaysWhatFailedInsteadOfTheSuccessAndTheWindowGoesOn) {
  Form1& form = Start();
  Form13& u = Open(form);
  const fs::path source = files.Write("source.txt", "source");
  const fs::path missing_folder = files / "missing";
  struct Case {
    const char* name;
    Gtk::Button* button;
    std::string first, second;
    std::string says;
  } cases[] = {
      {"delete, no match", &u.CommandButton1, (files / "*.doc").string(), "", "matches \"*.doc\""},
      {"delete, other drive", &u.CommandButton1, "D:\\*.*", "", "There is no drive D: here"},
      {"copy, missing source", &u.CommandButton5, (files / "none.txt").string(), (files / "t.txt").string(),
       "There is no file \"" + (files / "none.txt").string() + "\"."},
      {"copy, missing folder", &u.CommandButton5, source.string(), (missing_folder / "t.txt").string(),
       "The folder \"" + missing_folder.string() + "\" does not exist."},
      {"move, missing folder", &u.CommandButton6, source.string(), (missing_folder / "t.txt").string(),
       "The folder \"" + missing_folder.string() + "\" does not exist."},
      {"move onto itself", &u.CommandButton6, source.string(), source.string(), "are the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (c.button == &u.CommandButton1 ? u.TextBox1 : u.TextBox3).set_text(c.first);
    u.TextBox4.set_text(c.second);
    boxes.shown.clear();
    c.button->clicked();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(c.says), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(boxes.shown[0].title, kAppTitle);
  }
  EXPECT_EQ(ReadBytes(source), "source");
  EXPECT_EQ(Entries(files.path()), std::set<std::string>{"source.txt"});

  keys.start_result = Status::Error("Cannot start \"/x\": it does not exist.");
  u.TextBox2.set_text("/x");
  boxes.shown.clear();
  u.CommandButton3.clicked();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Cannot start \"/x\": it does not exist."});
  EXPECT_TRUE(u.get_visible());
}

TEST_F(Form13Test, OpenStartsTheProgramAsTypedAndSaysNothing) {
  Form1& form = Start();
  Form13& u = Open(form);
  u.TextBox2.set_text("C:\\Program Files\\tool");
  u.CommandButton3.clicked();
  EXPECT_EQ(keys.started, std::vector<std::string>{"C:\\Program Files\\tool"});
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(u.TextBox2.get_text(), "C:\\Program Files\\tool");
}

TEST_F(Form13Test, ResetEmptiesThePagesBoxesAndPutsTheCaretInTheFirst) {
  Form1& form = Start();
  Form13& u = Open(form);
  struct Case {
    int page;
    Gtk::Button* reset;
    std::vector<Gtk::Entry*> emptied;
    Gtk::Entry* other;
  } cases[] = {
      {0, &u.CommandButton2, {&u.TextBox1}, &u.TextBox2},
      {1, &u.CommandButton4, {&u.TextBox2}, &u.TextBox3},
      {2, &u.CommandButton7, {&u.TextBox3, &u.TextBox4}, &u.TextBox1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    for (Gtk::Entry* box : {&u.TextBox1, &u.TextBox2, &u.TextBox3, &u.TextBox4}) box->set_text("typed");
    u.MultiPage1.set_current_page(c.page);
    c.reset->grab_focus();
    c.reset->clicked();
    for (Gtk::Entry* box : c.emptied) EXPECT_EQ(box->get_text(), "");
    EXPECT_EQ(c.other->get_text(), "typed");
    EXPECT_EQ(u.get_focus(), c.emptied.front());
  }
}

TEST_F(Form13Test, ExitHidesAndTheKeywordBringsBackTheSamePageAndTexts) {
  Form1& form = Start();
  Form13& u = Open(form);
  u.MultiPage1.set_current_page(2);
  u.TextBox1.set_text("/one");
  u.TextBox3.set_text("/three");
  u.TextBox4.set_text("/four");
  u.CommandButton8.clicked();
  EXPECT_FALSE(u.get_visible());

  Form13& again = Open(form);
  EXPECT_EQ(&again, &u);
  EXPECT_TRUE(again.get_visible());
  EXPECT_EQ(again.MultiPage1.get_current_page(), 2);
  EXPECT_EQ(again.TextBox1.get_text(), "/one");
  EXPECT_EQ(again.TextBox3.get_text(), "/three");
  EXPECT_EQ(again.TextBox4.get_text(), "/four");

  for (Gtk::Button* exit : {&u.CommandButton9, &u.CommandButton10}) {
    exit->clicked();
    EXPECT_FALSE(u.get_visible());
    Open(form);
  }
}

TEST_F(Form13Test, TheCloseBoxDiscardsTheWindowAndTheNextOneStartsAfresh) {
  Form1& form = Start();
  Form13& u = Open(form);
  u.MultiPage1.set_current_page(1);
  u.TextBox2.set_text("/typed");
  test_support::PressCloseBox(u);
  Pump();
  EXPECT_EQ(windows.Instance<Form13>(), nullptr);
  Form13& fresh = Open(form);
  EXPECT_EQ(fresh.MultiPage1.get_current_page(), 0);
  EXPECT_EQ(fresh.TextBox2.get_text(), "");
}

}  // namespace
}  // namespace veloxa
