// SPDX-License-Identifier: GPL-3.0-or-later
// The on-line service remote with the real clock and the real X11 keystroke
// and window services, typing into the key probe titled as the America
// Online client titles its window. CTest runs it bare and under openbox.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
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
#include "support/user_input.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <glibmm/main.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include "support/display_environment.h"
// clang-format on

namespace veloxa::keys_test {
namespace {

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new DisplayEnvironment("online_remote_test"));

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
    if (DisplayEnvironment::window_manager()) {
      ASSERT_TRUE(test_support::RunUntil([&] { return ClientWithTitle(x_, title) != None; }));
    }
  }

  // Gives another program's window the keyboard focus, as a click on it
  // does, until it has it.
  void TakeFocus(Window window) {
    ASSERT_TRUE(test_support::RunUntil([&] {
      if (DisplayEnvironment::window_manager()) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = Intern(x_, "_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
      } else {
        XSetInputFocus(x_, window, RevertToParent, CurrentTime);
      }
      XFlush(x_);
      return test_support::RunUntil([&] { return FocusIsIn(x_, window); }, 500ms);
    }));
  }

  Form7& OpenMail() {
    OpenRemote().Command3.clicked();
    Form7& mail = *windows_.Instance<Form7>();
    EXPECT_TRUE(test_support::RunUntil([&] { return mail.get_mapped() && FocusIsIn(x_, XidOf(mail)); }));
    return mail;
  }

  // Under a window manager, whether it keeps `window` above the others.
  bool KeptAbove(Gtk::Window& window) {
    return test_support::RunUntil(
        [&] { return window.get_mapped() && HasState(x_, XidOf(window), "_NET_WM_STATE_ABOVE"); });
  }

  Display* x_ = DisplayEnvironment::display();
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

// A client that cannot confirm and reads none of its keys while the mail
// goes out: Send waits only until the server has handed them over, and
// once the client reads them the mail is there as written, though its
// letters outside the keyboard map are more than one layout group of the
// spare keycodes holds.
TEST_F(RemoteTest, AMailIntoAClientThatCannotConfirmArrivesAsWrittenWhenItReadsLate) {
  Probe client("America  Online", Program::kXterm);
  ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
  Form7& mail = OpenMail();
  const std::string to = "Ελένη <eleni@example.org>", subject = "Καλημέρα, ψυχή μου",
                    message = "Съешь же ещё этих мягких французских булок,\nда выпей чаю. Ωραία!";
  mail.Text1.SetText(to);
  mail.Text2.set_text(subject);
  mail.Text3.SetText(message);
  kill(client.pid(), SIGSTOP);

  mail.Command1.clicked();
  kill(client.pid(), SIGCONT);

  // xterm passes Enter, Ctrl+M and Ctrl+Enter on as a carriage return.
  const std::string expected = "\nX\n" + to + "\t\t" + subject + "\t" + message + "\n";
  EXPECT_EQ(client.TextOnceArrived(expected), expected);
  EXPECT_EQ(mail.Text1.Text(), "");
  EXPECT_EQ(mail.Text3.Text(), "");
  EXPECT_TRUE(boxes_.shown.empty());
}

// A message pasted with a character that no key types, then Enter: the
// client receives no key at all, the user is told why, the texts stay.
TEST_F(RemoteTest, AMailThatCannotBeTypedSendsTheClientNoKey) {
  Probe client("America  Online");
  ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
  Form7& mail = OpenMail();
  mail.Text1.SetText("to");
  mail.Text2.set_text("subject");
  const std::string message = "ring \u0013 ring";
  Gtk::Clipboard::get()->set_text(message);
  mail.Text3.view().grab_focus();
  // Keys handed to GTK, not faked on the server: the display then keeps no
  // time of user input older than the focus change the marker below makes,
  // which would keep the next case's windows from taking the keyboard.
  test_support::PressKey(mail, GDK_KEY_v, Gdk::CONTROL_MASK);
  ASSERT_TRUE(test_support::RunUntil([&] { return mail.Text3.Text() == message; }));
  test_support::PressKey(mail, GDK_KEY_Return);

  ASSERT_TRUE(test_support::RunUntil([&] { return !boxes_.shown.empty(); }));
  EXPECT_EQ(boxes_.shown[0].text,
            "The mail was not sent; its texts are kept. The Message box cannot be typed: its character 6 is U+0013, a "
            "control character.");
  // Keys arrive in the order they are sent: a marker sent now arrives
  // after anything the Send might have typed.
  ASSERT_TRUE(test_support::RunUntil([&] { return keys_.ActivateWindowByTitle("America  Online"); }));
  ASSERT_TRUE(keys_.SendKeyString("!", true).ok());
  EXPECT_TRUE(test_support::RunUntil([&] { return !client.Keys().empty(); }));
  EXPECT_EQ(Typed(client.Keys()), std::vector<std::string>{"!"});
  test_support::Pump();
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(mail.Text1.Text(), "to");
  EXPECT_EQ(mail.Text2.get_text(), "subject");
  EXPECT_EQ(mail.Text3.Text(), message);
}

// Another program takes the focus while the mail is typed: during the
// wait for Ctrl+M, or in the middle of the message. It receives nothing,
// and the mail keeps its texts and says how far it got.
TEST_F(RemoteTest, AnotherWindowThatTakesTheFocusGetsNoneOfTheMail) {
  struct Case {
    const char* name;
    int delay_ms;      // the client's time for each key
    std::size_t when;  // keys the client has logged when the focus moves
  };
  const std::string message(3000, 'm');
  Form7* mail = nullptr;
  for (const Case c : {Case{"during the wait for Ctrl+M", 400, 2}, Case{"in the middle of the message", 2, 40}}) {
    SCOPED_TRACE(c.name);
    Probe client("America  Online", Program::kGtk, c.delay_ms);
    Probe terminal("Terminal");
    Window terminal_window = terminal.WaitForWindow(x_);
    ASSERT_NE(terminal_window, None);
    ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
    if (!mail) mail = &OpenMail();
    mail->Text1.SetText("friend@example.org");
    mail->Text2.set_text("Hello");
    mail->Text3.SetText(message);
    boxes_.shown.clear();

    bool moved = false;
    auto click_elsewhere = Glib::signal_timeout().connect(
        [&] {
          if (client.Keys().size() < c.when) return true;
          TakeFocus(terminal_window);
          moved = true;
          return false;
        },
        10);
    mail->Command1.clicked();
    click_elsewhere.disconnect();
    ASSERT_TRUE(moved);
    test_support::RunUntil([] { return false; }, 1s);

    EXPECT_TRUE(terminal.Keys().empty()) << terminal.Text().substr(0, 80);
    std::vector<std::string> typed = Typed(client.Keys());
    EXPECT_LT(typed.size(), 3 + 3027u);
    EXPECT_EQ(std::count(typed.begin(), typed.end(), "ctrl+Return"), 0);
    EXPECT_EQ(mail->Text1.Text(), "friend@example.org");
    EXPECT_EQ(mail->Text2.get_text(), "Hello");
    EXPECT_EQ(mail->Text3.Text(), message);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    const std::string& text = boxes_.shown[0].text;
    EXPECT_NE(text.find("The mail was not sent; its texts are kept."), std::string::npos) << text;
    EXPECT_NE(text.find(" of its 3027 keys."), std::string::npos) << text;
    EXPECT_NE(text.find("\"Terminal\""), std::string::npos) << text;
  }
}

// The switch's Enter at two seconds and Ctrl+F4 at four find the focus
// away from the client: on Write Mail, opened at once, or on the window
// in front once the client has closed. They type nothing there.
TEST_F(RemoteTest, TheSwitchsTimedStepsTypeOnlyIntoTheClient) {
  std::vector<std::string> click_keys = {"Return", "X", "ctrl+i"};
  for (const std::string& c : TypedText("$IM_OFF\tIn process...")) click_keys.push_back(c);
  click_keys.push_back("ctrl+Return");
  Form6& remote = OpenRemote();
  for (bool client_closes : {false, true}) {
    SCOPED_TRACE(client_closes ? "the client closes" : "Write Mail opened");
    Probe client("America  Online");
    Probe terminal("Terminal");
    Window terminal_window = terminal.WaitForWindow(x_);
    ASSERT_NE(terminal_window, None);
    ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
    boxes_.shown.clear();

    remote.Command1.clicked();
    Window focus_window = terminal_window;
    Form7* mail = nullptr;
    if (client_closes) {
      ASSERT_TRUE(test_support::RunUntil([&] { return Typed(client.Keys()).size() >= click_keys.size(); }));
      client.Kill();
      ASSERT_NO_FATAL_FAILURE(TakeFocus(terminal_window));
    } else {
      remote.Command3.clicked();
      mail = windows_.Instance<Form7>();
      ASSERT_TRUE(test_support::RunUntil([&] { return mail->get_mapped() && FocusIsIn(x_, XidOf(*mail)); }));
      focus_window = XidOf(*mail);
      mail->Text1.SetText("half");
    }
    test_support::RunUntil([] { return false; }, 6s);

    if (mail) {
      EXPECT_EQ(Typed(client.Keys()), click_keys);
      EXPECT_EQ(mail->Text1.Text(), "half");
    }
    EXPECT_TRUE(terminal.Keys().empty());
    EXPECT_TRUE(FocusIsIn(x_, focus_window));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    const std::string& text = boxes_.shown[0].text;
    EXPECT_NE(text.find("The instant-message switch stopped"), std::string::npos) << text;
    EXPECT_NE(text.find(client_closes ? "\"Terminal\"" : "\"Write Mail\""), std::string::npos) << text;
    if (mail) mail->Command2.clicked();
    test_support::Pump();
  }
}

// Each Enter of the keyboard pressed on the server, in each box: with
// Ctrl it breaks the line in To and Message and does nothing in Subject;
// otherwise it sends the mail.
TEST_F(RemoteTest, EveryEnterOnTheKeyboardSendsOrBreaksTheLine) {
  struct Variant {
    const char* name;
    KeySym key;
    std::vector<KeySym> held;
  };
  const Variant variants[] = {
      {"Enter", XK_Return, {}},
      {"Shift+Enter", XK_Return, {XK_Shift_L}},
      {"keypad Enter", XK_KP_Enter, {}},
      {"Shift+keypad Enter", XK_KP_Enter, {XK_Shift_L}},
      {"Ctrl+Enter", XK_Return, {XK_Control_L}},
      {"Ctrl+keypad Enter", XK_KP_Enter, {XK_Control_L}},
  };
  Probe client("America  Online");
  ASSERT_NO_FATAL_FAILURE(WaitForClient(client, "America  Online"));
  Form7& mail = OpenMail();
  auto mails = [&] {
    std::vector<std::string> typed = Typed(client.Keys());
    return std::count(typed.begin(), typed.end(), "ctrl+Return");
  };
  long sent = 0;
  for (Gtk::Widget* box : {static_cast<Gtk::Widget*>(&mail.Text1.view()), static_cast<Gtk::Widget*>(&mail.Text2),
                           static_cast<Gtk::Widget*>(&mail.Text3.view())}) {
    for (const Variant& v : variants) {
      SCOPED_TRACE(std::string(box == &mail.Text2          ? "Subject"
                               : box == &mail.Text1.view() ? "To"
                                                           : "Message") +
                   ", " + v.name);
      mail.Text1.SetText("to");
      mail.Text2.set_text("subject");
      mail.Text3.SetText("message");
      ASSERT_TRUE(test_support::RunUntil([&] { return keys_.ActivateWindowByTitle("Write Mail"); }));
      box->grab_focus();
      if (auto* view = dynamic_cast<Gtk::TextView*>(box)) view->get_buffer()->place_cursor(view->get_buffer()->end());
      test_support::Pump();
      for (KeySym held : v.held) XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, held), True, CurrentTime);
      XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, v.key), True, CurrentTime);
      XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, v.key), False, CurrentTime);
      for (KeySym held : v.held) XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, held), False, CurrentTime);
      XFlush(x_);
      if (v.held != std::vector<KeySym>{XK_Control_L}) {
        ++sent;
        EXPECT_TRUE(test_support::RunUntil([&] { return mails() == sent && mail.Text3.Text().empty(); }));
        continue;
      }
      if (box == &mail.Text2) {
        // A key the entry ignores leaves no trace to wait for: a line
        // break typed after it in To shows it has been handled.
        mail.Text1.view().grab_focus();
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Control_L), True, CurrentTime);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), True, CurrentTime);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Return), False, CurrentTime);
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Control_L), False, CurrentTime);
        XFlush(x_);
        EXPECT_TRUE(
            test_support::RunUntil([&] { return !mail.Text1.Text().empty() && mail.Text1.Text().back() == '\n'; }));
        EXPECT_EQ(mail.Text2.get_text(), "subject");
      } else {
        MultiLineBox& lines = box == &mail.Text1.view() ? mail.Text1 : mail.Text3;
        EXPECT_TRUE(test_support::RunUntil([&] { return lines.Text().size() > 2 && lines.Text().back() == '\n'; }));
      }
    }
  }
  test_support::Pump();
  EXPECT_EQ(mails(), sent);
  EXPECT_EQ(sent, 12);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(RemoteTest, BothWindowsStayAboveFromTheirLoadAndAcrossHideAndShow) {
  if (!DisplayEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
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
