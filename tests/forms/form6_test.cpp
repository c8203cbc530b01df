// SPDX-License-Identifier: GPL-3.0-or-later
// The on-line service remote: opening it in the main window's place, the
// instant-message switch with its timed steps, Write Mail, and closing.
#include "about/form2.h"
#include "about/form3.h"
#include "online_fixture.h"

namespace veloxa {
namespace {

using Calls = std::vector<std::string>;

Calls Script(const std::string& word) {
  return {kActivateClient, "{ENTER}", "X", "^(i)", word, "{TAB}", "In process...", "^({ENTER})"};
}

class Form6Test : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    DefineProbeWindow(KeyOf<Form2>());
    DefineProbeWindow(KeyOf<Form3>());
  }
};

TEST_F(Form6Test, TheKeywordsOpenTheRemoteInThePlaceOfEveryOtherWindow) {
  WriteBytes(HomePageFile(), "http://home/\r\n");
  for (const char* keyword : {"Options", "options"}) {
    SCOPED_TRACE(keyword);
    Form1& form = Start();
    std::vector<std::string> hidden;
    std::vector<sigc::connection> watches;
    for (auto [key, name] : {std::pair{KeyOf<Form1>(), "Form1"},
                             {KeyOf<Form2>(), "Form2"},
                             {KeyOf<Form3>(), "Form3"},
                             {KeyOf<Form4>(), "Form4"}}) {
      Form* window = windows.Show(key);
      watches.push_back(window->signal_hide().connect([&hidden, name = name] { hidden.push_back(name); }));
    }
    web.calls.clear();
    keys.made_topmost = 0;

    Form6& remote = OpenRemote(form, keyword);
    EXPECT_TRUE(remote.get_visible());
    EXPECT_EQ(remote.get_title(), "Options for Aol 4.0");
    EXPECT_EQ(hidden, (std::vector<std::string>{"Form1", "Form2", "Form3", "Form4"}));
    for (sigc::connection& watch : watches) watch.disconnect();
    EXPECT_EQ(web.calls, std::vector<std::string>{"Stop"});
    EXPECT_EQ(keys.made_topmost, 1);
    EXPECT_EQ(remote.get_focus(), &remote.Command1);
    EXPECT_TRUE(keys.calls.empty());
    EXPECT_EQ(form.Combo1.get_entry()->get_text(), keyword);
    test_support::PressCloseBox(remote);
    Pump();
  }
}

TEST_F(Form6Test, ControlsHaveExactlyTheirTwipPlacesAndTheirCaptionsFit) {
  Form6& remote = OpenRemote(Start());
  test_support::WaitForFrame(remote);
  Gtk::Widget& client = *remote.Command1.get_parent();
  ExpectClientArea(client, 3495, 1335);
  ExpectPlaces(client, {{"Frame1", &remote.Frame1, 0, 0, 1695, 1335},
                        {"Frame2", &remote.Frame2, 1800, 0, 1695, 1335},
                        {"Command1", &remote.Command1, 240, 480, 495, 495},
                        {"Command2", &remote.Command2, 960, 480, 495, 495},
                        {"Command3", &remote.Command3, 2040, 480, 1215, 495}});
  ExpectCaptionsFit({CaptionOf(remote.Command1), CaptionOf(remote.Command2), CaptionOf(remote.Command3),
                     dynamic_cast<Gtk::Label*>(remote.Frame1.get_label_widget()),
                     dynamic_cast<Gtk::Label*>(remote.Frame2.get_label_widget())});
}

TEST_F(Form6Test, TabGoesFromOffToOnToWriteMailAndRoundAgain) {
  Form6& remote = OpenRemote(Start());
  for (Gtk::Widget* next : {&remote.Command2, &remote.Command3, &remote.Command1}) {
    PressKey(remote, GDK_KEY_Tab);
    EXPECT_EQ(FocusedControl(remote), next);
  }
}

TEST_F(Form6Test, OffAndOnTypeTheirScriptThenThreeStepsAtTwoFourAndFiveSeconds) {
  Form1& form = Start();
  for (auto [button, word] : {std::pair{&Form6::Command1, "$IM_OFF"}, {&Form6::Command2, "$IM_ON"}}) {
    SCOPED_TRACE(word);
    Form6& remote = OpenRemote(form);
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(CallsOf([&, button = button] { (remote.*button).clicked(); }), Script(word));
    EXPECT_EQ(Until(start + 1999), Calls{});
    EXPECT_EQ(Until(start + 2000), Calls{"{ENTER}"});
    EXPECT_EQ(Until(start + 3999), Calls{});
    EXPECT_EQ(Until(start + 4000), Calls{"^({F4})"});
    EXPECT_EQ(Until(start + 4999), Calls{});
    EXPECT_EQ(Until(start + 5000), Calls{kActivateRemote});
    EXPECT_EQ(Until(start + 60000), Calls{});
    EXPECT_TRUE(boxes.shown.empty());
    remote.mnuFileExit.activate();
    Pump();
  }
}

TEST_F(Form6Test, ASecondClickTypesAtOnceAndAddsNoStepInTheFirstTwoSeconds) {
  Form6& remote = OpenRemote(Start());
  remote.Command1.clicked();
  EXPECT_EQ(Until(1000), Calls{});
  EXPECT_EQ(CallsOf([&] { remote.Command2.clicked(); }), Script("$IM_ON"));
  EXPECT_EQ(Until(2000), Calls{"{ENTER}"});
  EXPECT_EQ(Until(4000), Calls{"^({F4})"});
  EXPECT_EQ(Until(5000), Calls{kActivateRemote});
  EXPECT_EQ(Until(60000), Calls{});
}

TEST_F(Form6Test, ASecondClickAfterTheFirstStepStartsASecondChain) {
  Form6& remote = OpenRemote(Start());
  remote.Command1.clicked();
  EXPECT_EQ(Until(2000), Calls{"{ENTER}"});
  EXPECT_EQ(Until(3000), Calls{});
  EXPECT_EQ(CallsOf([&] { remote.Command1.clicked(); }), Script("$IM_OFF"));
  EXPECT_EQ(Until(4000), Calls{"^({F4})"});
  EXPECT_EQ(Until(5000), (Calls{"{ENTER}", kActivateRemote}));
  EXPECT_EQ(Until(7000), Calls{"^({F4})"});
  EXPECT_EQ(Until(8000), Calls{kActivateRemote});
  EXPECT_EQ(Until(60000), Calls{});
}

TEST_F(Form6Test, WithoutTheClientWindowNothingIsSentAndNoStepFollows) {
  Form6& remote = OpenRemote(Start());
  keys.window_exists = false;
  for (Gtk::Button* button : {&remote.Command1, &remote.Command2}) {
    EXPECT_EQ(CallsOf([&] { button->clicked(); }), Calls{kActivateClient});
    EXPECT_EQ(Until(clock.NowMs() + 60000), Calls{});
  }
  ASSERT_EQ(boxes.shown.size(), 2u);
  for (const ShownBox& box : boxes.shown) {
    EXPECT_EQ(box.text, "The America Online window is not open.");
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(box.title, "Veloxa 5.0");
  }
  EXPECT_TRUE(remote.get_visible());
}

TEST_F(Form6Test, KeysThatCannotBeTypedEndTheRunAndSaySo) {
  // The call that fails, counted from the activation, and the calls made.
  const std::pair<std::size_t, std::size_t> cases[] = {{3, 4}, {8, 9}, {9, 10}};
  Form1& form = Start();
  for (auto [failing, made] : cases) {
    SCOPED_TRACE(failing);
    Form6& remote = OpenRemote(form);
    keys.calls.clear();
    boxes.shown.clear();
    keys.answer = [&, failing = failing](const std::string&, bool) {
      return keys.calls.size() == failing + 1 ? Status::Error("The window stopped taking keys.") : Status::Ok();
    };
    remote.Command1.clicked();
    Until(clock.NowMs() + 60000);
    EXPECT_EQ(keys.calls.size(), made);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("The window stopped taking keys."), std::string::npos);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    keys.answer = nullptr;
    remote.mnuFileExit.activate();
    Pump();
  }
}

TEST_F(Form6Test, WriteMailDuringARunLeavesTheStepsRunningAndTheRemoteHidden) {
  Form6& remote = OpenRemote(Start());
  remote.Command1.clicked();
  Until(1000);
  Form7& mail = WriteMail(remote);
  EXPECT_TRUE(mail.get_visible());
  EXPECT_FALSE(remote.get_visible());
  EXPECT_EQ(Until(2000), Calls{"{ENTER}"});
  EXPECT_EQ(Until(4000), Calls{"^({F4})"});
  EXPECT_EQ(Until(60000), Calls{});
  EXPECT_FALSE(remote.get_visible());
  EXPECT_TRUE(mail.get_visible());
  EXPECT_TRUE(boxes.shown.empty());
}

// The run's timed steps find the focus away from the client: on Write
// Mail, opened in the first seconds, or on the window left in front when
// the client has closed. The step types nothing there, the rest of the
// run is dropped, and the user is told where the focus was.
TEST_F(Form6Test, AStepThatFindsTheFocusAwayFromTheClientEndsTheRunAndSaysSo) {
  struct Case {
    const char* name;
    const char* focus;
    std::int64_t at;   // when the focus leaves
    const char* step;  // the step that finds it gone
  };
  Form1& form = Start();
  for (const Case c : {Case{"Write Mail opened", "Write Mail", 1000, "{ENTER}"},
                       Case{"the client closed after its Enter", "Terminal", 3000, "^({F4})"}}) {
    SCOPED_TRACE(c.name);
    Form6& remote = OpenRemote(form);
    boxes.shown.clear();
    const std::int64_t start = clock.NowMs();
    remote.Command1.clicked();
    Until(start + c.at);
    if (std::string(c.focus) == "Write Mail") WriteMail(remote);
    keys.focus_elsewhere = c.focus;
    keys.calls.clear();
    EXPECT_EQ(Until(start + 60000), Calls{c.step});
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    EXPECT_NE(text.find("The instant-message switch stopped"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\"") + c.focus + "\""), std::string::npos) << text;
    if (Form7* mail = windows.Instance<Form7>()) test_support::PressCloseBox(*mail);
    Pump();
    windows.Instance<Form6>()->mnuFileExit.activate();
    Pump();
  }
}

TEST_F(Form6Test, ClosingBringsBackTheMainWindowWithAolOptionsAndDropsPendingSteps) {
  struct Case {
    const char* name;
    bool mid_run;
    bool exit_menu;
  };
  Form1& form = Start();
  for (Case c : {Case{"close box", false, false}, Case{"File > Exit", false, true},
                 Case{"close box during a run", true, false}, Case{"File > Exit during a run", true, true}}) {
    SCOPED_TRACE(c.name);
    form.Combo1.get_entry()->set_text("Options");
    Form6& remote = OpenRemote(form);
    EXPECT_FALSE(form.get_visible());
    if (c.mid_run) {
      remote.Command2.clicked();
      Until(clock.NowMs() + 2500);
    }
    web.navigated.clear();
    if (c.exit_menu) {
      remote.mnuFileExit.activate();
    } else {
      test_support::PressCloseBox(remote);
    }
    Pump();
    EXPECT_EQ(windows.Instance<Form6>(), nullptr);
    EXPECT_TRUE(form.get_visible());
    EXPECT_EQ(form.Combo1.get_entry()->get_text(), "Aol Options");
    EXPECT_EQ(Until(clock.NowMs() + 60000), Calls{});
    EXPECT_TRUE(web.navigated.empty());
  }
}

TEST_F(Form6Test, ReopeningAfterExitRunsTheLoadAgain) {
  Form1& form = Start();
  Form6& first = OpenRemote(form);
  first.mnuFileExit.activate();
  Pump();
  Form* options = windows.Show<Form4>();
  web.calls.clear();

  Form6& second = OpenRemote(form);
  EXPECT_TRUE(second.get_visible());
  EXPECT_FALSE(form.get_visible());
  EXPECT_FALSE(options->get_visible());
  EXPECT_EQ(web.calls, std::vector<std::string>{"Stop"});
  EXPECT_EQ(keys.made_topmost, 2);
  EXPECT_EQ(second.get_focus(), &second.Command1);
}

}  // namespace
}  // namespace veloxa
