// The on-line service remote with the real clock and the real X11 keystroke
// and window services, typing into the key probe titled as the America
// Online client titles its window. CTest runs it bare and under openbox.
#include "app/program_windows.h"
#include "browser/form1.h"
#include "core/clock.h"
#include "fakes/fake_browsing_data.h"
#include "fakes/fake_file_dialogs.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_print_service.h"
#include "fakes/fake_web_view.h"
#include "online/form6.h"
#include "online/form7.h"
#include "settings/settings.h"
#include "support/form1_probes.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include <gdk/gdkx.h>
#include "support/keys_probe.h"

namespace veloxa::keys_test {
namespace {

class RemoteEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<PrivateDisplay>(std::getenv("VELOXA_TEST_WINDOW_MANAGER") != nullptr);
    gdk_set_allowed_backends("x11");
    static int argc = 1;
    static char name[] = "online_remote_test";
    static char* args[] = {name, nullptr};
    static char** argv = args;
    static Gtk::Main kit(argc, argv);
  }
  void TearDown() override { display_.reset(); }

  static Display* display() { return display_->display(); }
  static bool window_manager() { return display_->window_manager(); }

 private:
  static inline std::unique_ptr<PrivateDisplay> display_;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new RemoteEnvironment);

Window XidOf(Gtk::Window& window) { return gdk_x11_window_get_xid(window.get_window()->gobj()); }

// What the probe shows for each key of `text`: its character, Enter and Tab
// by name.
std::vector<std::string> TypedText(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& c : Characters(text)) out.push_back(c == "\n" ? "Return" : c == "\t" ? "Tab" : c);
  return out;
}

class RemoteTest : public testing::Test {
 protected:
  void SetUp() override {
    DefineWindows(windows_, {web_, clock_, boxes_, keys_, settings_, browsing_data_, dialogs_, printer_});
    browser_ = windows_.Show<Form1>();
    ASSERT_TRUE(test_support::RunUntil([&] { return browser_->get_mapped(); }));
  }
  void TearDown() override { test_support::Pump(); }

  // The remote, opened from the address box, with the keyboard.
  Form6& OpenRemote() {
    test_support::Go(*browser_, "Options");
    Form6* remote = windows_.Instance<Form6>();
    EXPECT_TRUE(test_support::RunUntil([&] { return remote->get_mapped() && FocusIsIn(x_, XidOf(*remote)); }));
    return *remote;
  }

  // Waits until the probe has a window, the window manager lists it, and
  // the activation service can find it.
  void WaitForClient(const Probe& probe, const std::string& title) {
    ASSERT_NE(probe.WaitForWindow(x_), None);
    if (RemoteEnvironment::window_manager()) {
      ASSERT_TRUE(test_support::RunUntil([&] { return ClientWithTitle(x_, title) != None; }));
    }
  }

  // Under a window manager, whether it keeps `window` above the others.
  bool KeptAbove(Gtk::Window& window) {
    return test_support::RunUntil([&] { return window.get_mapped() && HasState(x_, XidOf(window), "_NET_WM_STATE_ABOVE"); });
  }

  Display* x_ = RemoteEnvironment::display();
  FakeWebView web_;
  GlibClock clock_;
  FakeMessageBoxes boxes_;
  X11Keystrokes keys_;
  Settings settings_;
  FakeBrowsingData browsing_data_;
  FakeFileDialogs dialogs_;
  FakePrintService printer_;
  WindowRegistry windows_{[] {}};
  Form1* browser_ = nullptr;
};

TEST_F(RemoteTest, TheWholeSwitchArrivesInOrderAndTheKeyboardComesBack) {
  Probe client("America  Online");
  ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
  Form6& remote = OpenRemote();

  remote.Command1.clicked();
  std::vector<std::string> expected = {"Return", "X", "ctrl+i"};
  for (const std::string& c : TypedText("$IM_OFF\tIn process...")) expected.push_back(c);
  for (const char* key : {"ctrl+Return", "Return", "ctrl+F4"}) expected.push_back(key);
  EXPECT_TRUE(test_support::RunUntil([&] { return Typed(client.Keys()).size() >= expected.size(); }));
  EXPECT_TRUE(test_support::RunUntil([&] { return FocusIsIn(x_, XidOf(remote)); }));
  EXPECT_EQ(Typed(client.Keys()), expected);
  EXPECT_EQ(KeysDown(x_), "");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(RemoteTest, AMailWithSpecialCharactersAndTwoLinesArrivesAsWritten) {
  Probe client("America  Online");
  ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
  Form6& remote = OpenRemote();
  remote.Command3.clicked();
  Form7& mail = *windows_.Instance<Form7>();
  // The user fills in the mail where the keyboard is.
  ASSERT_TRUE(test_support::RunUntil([&] { return mail.get_mapped() && FocusIsIn(x_, XidOf(mail)); }));
  const std::string to = "a+b@example.org", subject = "50% off (today) {really} a+b ~x^y [z]",
                    message = "First line: 100% [sure]\nSecond {line} ~ (c) Grüße";
  mail.Text1.SetText(to);
  mail.Text2.set_text(subject);
  mail.Text3.SetText(message);

  mail.Command1.clicked();
  std::vector<std::string> expected = {"Return", "X", "ctrl+m"};
  for (const std::string& c : TypedText(to + "\t\t" + subject + "\t" + message)) expected.push_back(c);
  expected.push_back("ctrl+Return");
  EXPECT_TRUE(test_support::RunUntil([&] { return Typed(client.Keys()).size() >= expected.size(); }));
  EXPECT_EQ(Typed(client.Keys()), expected);
  EXPECT_EQ(mail.Text1.Text(), "");
  EXPECT_EQ(mail.Text2.get_text(), "");
  EXPECT_EQ(mail.Text3.Text(), "");
  EXPECT_TRUE(mail.get_visible());
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(RemoteTest, BothWindowsStayAboveFromTheirLoadAndAcrossHideAndShow) {
  if (!RemoteEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
  Form6& remote = OpenRemote();
  EXPECT_TRUE(KeptAbove(remote));
  remote.Command3.clicked();
  Form7& mail = *windows_.Instance<Form7>();
  EXPECT_TRUE(KeptAbove(mail));
  mail.Command2.clicked();
  ASSERT_TRUE(test_support::RunUntil([&] { return !mail.get_mapped(); }));
  EXPECT_TRUE(KeptAbove(remote));
  remote.Command3.clicked();
  EXPECT_TRUE(KeptAbove(mail));
}

TEST_F(RemoteTest, WithoutTheClientWindowNothingArrivesAnywhereAndTheUserIsTold) {
  // A window whose title is a near miss, which had the keyboard last.
  Probe other("America Online");
  ASSERT_NO_FATAL_FAILURE(WaitForClient(other, "America Online"));
  Form6& remote = OpenRemote();
  remote.Command2.clicked();
  remote.Command3.clicked();
  Form7& mail = *windows_.Instance<Form7>();
  ASSERT_TRUE(test_support::RunUntil([&] { return mail.get_mapped() && FocusIsIn(x_, XidOf(mail)); }));
  mail.Text1.SetText("to");
  mail.Text2.set_text("subject");
  mail.Text3.SetText("message");
  mail.Command1.clicked();

  ASSERT_EQ(boxes_.shown.size(), 2u);
  for (const ShownBox& box : boxes_.shown) EXPECT_EQ(box.text, "The America Online window is not open.");
  // Keys arrive in the order they are sent: a marker sent now arrives
  // after anything the clicks might have typed.
  ASSERT_TRUE(test_support::RunUntil([&] { return keys_.ActivateWindowByTitle("America Online"); }));
  ASSERT_TRUE(keys_.SendKeyString("!", true).ok());
  EXPECT_TRUE(test_support::RunUntil([&] { return !other.Keys().empty(); }));
  EXPECT_EQ(Typed(other.Keys()), std::vector<std::string>{"!"});
  test_support::Pump();
  EXPECT_EQ(mail.Text1.Text(), "to");
  EXPECT_EQ(mail.Text2.get_text(), "subject");
  EXPECT_EQ(mail.Text3.Text(), "message");
}

}  // namespace
}  // namespace veloxa::keys_test
