// Start-up reads the home page and the last address; closing the window
// writes the last address; File > Exit does not.
#include "form1_fixture.h"

#include "browser/module2.h"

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
  GdkEventAny close{GDK_DELETE, form.get_window()->gobj(), TRUE};
  form.event(reinterpret_cast<GdkEvent*>(&close));
  EXPECT_EQ(ReadBytes(LastAddressFile()), "http://host/a b.html \r\n");
  EXPECT_EQ(quits, 1);
}

TEST_F(Form1StartupTest, ClosingWithAnEmptyLocationWritesAnEmptyLine) {
  Form1& form = Start();
  WriteBytes(LastAddressFile(), "http://before/\r\n");
  web.location_url = "";
  GdkEventAny close{GDK_DELETE, form.get_window()->gobj(), TRUE};
  form.event(reinterpret_cast<GdkEvent*>(&close));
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
  GdkEventAny close{GDK_DELETE, form.get_window()->gobj(), TRUE};
  form.event(reinterpret_cast<GdkEvent*>(&close));
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("last.dll"), std::string::npos) << errors;
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace veloxa
