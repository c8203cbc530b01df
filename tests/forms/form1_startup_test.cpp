// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up reads the home page and the last address; closing the window
// writes the last address; File > Exit does not.
#include "browser/module2.h"
#include "core/address.h"
#include "form1_fixture.h"
#include "support/user_input.h"

#include <sys/stat.h>

#include <functional>

namespace veloxa {
namespace {

class Form1StartupTest : public BrowserTest {};

struct HomePageCase {
  const char* name;
  const char* file;  // nullptr: no file
  const char* home;
  const char* dialog_text;  // nullptr: the dialog is not created
};

TEST_F(Form1StartupTest, HomePageFileLastLineWinsAndFillsTheOptionsDialog) {
  const HomePageCase cases[] = {
      {"missing", nullptr, "Label1", nullptr},
      {"no lines", "", "Label1", nullptr},
      {"one line", "http://one.example/\r\n", "http://one.example/", "http://one.example/"},
      {"three lines", "http://a/\r\nhttp://b/\rhttp://c/\r\n", "http://c/", "http://c/"},
  };
  for (const HomePageCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.file) WriteBytes(HomePageFile(), c.file);
    Form1& form = Start();
    EXPECT_EQ(form.Label1.get_text(), c.home);
    Form4* options = windows.Instance<Form4>();
    if (c.dialog_text) {
      ASSERT_NE(options, nullptr);
      EXPECT_EQ(options->Text1.get_text(), c.dialog_text);
      EXPECT_FALSE(options->get_visible());
    } else {
      EXPECT_EQ(options, nullptr);
    }
    GoHome(form);
    EXPECT_EQ(web.navigated.back(), c.home);
    windows.Unload<Form1>();
    windows.Unload<Form4>();
    Pump();
  }
}

struct LastAddressCase {
  const char* name;
  const char* file;  // nullptr: no file
  const char* navigated;
};

TEST_F(Form1StartupTest, StartNavigatesToTheLastAddressBeforeTheWindowShows) {
  const LastAddressCase cases[] = {
      {"missing", nullptr, ""},
      {"empty file", "", ""},
      {"one empty line", "\r\n", ""},
      {"spaces and trailing blank", "http://host/a b.html \r\n", "http://host/a b.html "},
      {"last line wins", "http://old/\r\nhttp://new/\r\n", "http://new/"},
      {"lone LF stays in the line", "http://x/\ny\r\n", "http://x/\ny"},
  };
  for (const LastAddressCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    web.navigated.clear();
    if (c.file) WriteBytes(LastAddressFile(), c.file);
    bool shown_at_navigate = true;
    web.calls.clear();
    Form1* form = windows.Load<Form1>();
    shown_at_navigate = form->get_visible();
    ASSERT_EQ(web.navigated.size(), 1u);
    EXPECT_EQ(web.navigated[0], c.navigated);
    EXPECT_EQ(form->Label4.get_text(), c.navigated);
    EXPECT_FALSE(shown_at_navigate);
    windows.Unload<Form1>();
    Pump();
  }
}

TEST_F(Form1StartupTest, ClosingWritesTheAddressAndEndsTheProgram) {
  Form1& form = Start();
  web.location_url = "http://host/a b.html ";
  test_support::PressCloseBox(form);
  EXPECT_EQ(ReadBytes(LastAddressFile()), "http://host/a b.html \r\n");
  EXPECT_EQ(quits, 1);
}

TEST_F(Form1StartupTest, ClosingWithAnEmptyLocationWritesAnEmptyLine) {
  Form1& form = Start();
  WriteBytes(LastAddressFile(), "http://before/\r\n");
  web.location_url = "";
  test_support::PressCloseBox(form);
  EXPECT_EQ(ReadBytes(LastAddressFile()), "\r\n");
}

TEST_F(Form1StartupTest, ExitEndsWithoutWritingTheLastAddress) {
  WriteBytes(LastAddressFile(), "http://saved/\r\n");
  Form1& form = Start();
  web.location_url = "http://elsewhere/";
  form.mnuFileExit.activate();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(ReadBytes(LastAddressFile()), "http://saved/\r\n");
}

TEST_F(Form1StartupTest, AFailedWriteStillEndsTheProgram) {
  // A regular file where the folder should be makes the write fail.
  std::filesystem::create_directories(DriveCRoot() / "Windows");
  WriteBytes(DriveCRoot() / "Windows" / "System", "not a folder");
  Form1& form = Start();
  web.location_url = "http://x/";
  testing::internal::CaptureStderr();
  test_support::PressCloseBox(form);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("last.dll"), std::string::npos) << errors;
  EXPECT_EQ(quits, 1);
}

TEST_F(Form1StartupTest, OnlyTheLastOfMillionsOfLinesIsSet) {
  WriteBytes(HomePageFile(), std::string(3'000'000, '\r') + "http://home/\r\n");
  WriteBytes(LastAddressFile(), std::string(3'000'000, '\r') + "http://last/\r\n");
  int label_sets = 0;
  windows.Define<Form1>([&] {
    auto form = std::make_unique<Form1>(Form1Services{web, clock, boxes, keys, windows, settings});
    form->Label1.property_label().signal_changed().connect([&] { ++label_sets; });
    return form;
  });
  Form1& form = Start();
  EXPECT_EQ(form.Label1.get_text(), "http://home/");
  EXPECT_EQ(label_sets, 1);
  EXPECT_EQ(windows.Instance<Form4>()->Text1.get_text(), "http://home/");
  EXPECT_EQ(web.navigated.front(), "http://last/");
}

TEST_F(Form1StartupTest, ARefusedStateFileIsReportedOnceAndChangesNothing) {
  struct Refused {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
  };
  const Refused cases[] = {
      {"over the bound", [](const auto& file) { WriteBytes(file, std::string(kStateFileReadLimit + 1, 'x')); },
       "it is larger than"},
      {"a FIFO",
       [](const auto& file) {
         std::filesystem::create_directories(file.parent_path());
         ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
       },
       "it is not an ordinary file"},
      {"a folder", [](const auto& file) { std::filesystem::create_directories(file); }, "it is a folder"},
  };
  for (const Refused& c : cases) {
    for (const std::filesystem::path& file : {HomePageFile(), LastAddressFile()}) {
      SCOPED_TRACE(std::string(c.name) + " as " + file.filename().string());
      SetUp();
      web.navigated.clear();
      c.make(file);
      testing::internal::CaptureStderr();
      Form1& form = Start();
      Elapse(1000);
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(form.Label1.get_text(), "Label1");
      EXPECT_EQ(web.navigated, std::vector<std::string>{""});
      const std::string expected = "Cannot read \"" + file.string() + "\": " + c.reason;
      EXPECT_NE(errors.find(expected), std::string::npos) << errors;
      EXPECT_EQ(errors.find(expected), errors.rfind(expected)) << "reported more than once: " << errors;
      windows.Unload<Form1>();
      windows.Unload<Form4>();
      Pump();
    }
  }
}

TEST_F(Form1StartupTest, AStoredAddressThatRunsScriptOpensNothingAndIsReported) {
  WriteBytes(HomePageFile(), "javascript:document.title='home'\r\n");
  WriteBytes(LastAddressFile(), " JavaScript:alert(document.cookie)\r\n");
  testing::internal::CaptureStderr();
  Form1& form = Start();
  Elapse(1000);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(web.navigated.empty());
  for (const std::filesystem::path& file : {HomePageFile(), LastAddressFile()}) {
    const std::string expected = file.string() + ": the address would run script in a page and is not opened";
    EXPECT_NE(errors.find(expected), std::string::npos) << errors;
    EXPECT_EQ(errors.find(expected), errors.rfind(expected)) << "reported more than once: " << errors;
  }
  form.Command6.face().clicked();
  EXPECT_TRUE(web.navigated.empty());
  // What the user types is the user's own.
  form.Combo1.get_entry()->set_text("javascript:void(0)");
  form.Command1.face().clicked();
  EXPECT_EQ(web.navigated, std::vector<std::string>{"javascript:void(0)"});
}

TEST_F(Form1StartupTest, AStoredAddressLongerThanAnyKeptOpensNothingAndIsReported) {
  WriteBytes(LastAddressFile(), "http://long/?" + std::string(kMaxAddressLength, 'q') + "\r\n");
  testing::internal::CaptureStderr();
  Start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(web.navigated.empty());
  EXPECT_NE(errors.find(LastAddressFile().string() + ": the address is longer than 2097152 bytes and is not opened"),
            std::string::npos)
      << errors.substr(0, 500);
}

TEST_F(Form1StartupTest, AnAddressLongerThanAnyKeptIsNotSaved) {
  WriteBytes(LastAddressFile(), "http://kept/\r\n");
  Form1& form = Start();
  web.location_url = "http://long/?" + std::string(kMaxAddressLength, 'q');
  test_support::PressCloseBox(form);
  EXPECT_EQ(ReadBytes(LastAddressFile()), "http://kept/\r\n");
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace veloxa
