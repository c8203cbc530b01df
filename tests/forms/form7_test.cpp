// SPDX-License-Identifier: GPL-3.0-or-later
// Write Mail: its focus order and keys, the mail typed into the client,
// the texts escaped to arrive as written, failures, Back and the close box.
#include "core/key_string.h"
#include "online_fixture.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/scrollbar.h>
#include <X11/keysym.h>

namespace veloxa {
namespace {

using Calls = std::vector<std::string>;

Calls Mail(const std::string& to, const std::string& subject, const std::string& message) {
  return {kActivateClient, "{ENTER}", "X", "^(m) (wait)",
          to + "{TAB 2}" + subject + "{TAB}" + message + "^({ENTER}) (wait)"};
}

class Form7Test : public OnlineTest {
 protected:
  Form7& Open() {
    remote_ = &OpenRemote(Start());
    return WriteMail(*remote_);
  }
  void Fill(Form7& mail, const std::string& to, const std::string& subject, const std::string& message) {
    mail.Text1.SetText(to);
    mail.Text2.set_text(subject);
    mail.Text3.SetText(message);
  }
  static std::vector<std::string> Texts(Form7& mail) {
    return {mail.Text1.Text(), mail.Text2.get_text(), mail.Text3.Text()};
  }

  Form6* remote_ = nullptr;
};

TEST_F(Form7Test, OpensInTheRemotesPlaceWithTheFocusInTo) {
  Form7& mail = Open();
  EXPECT_TRUE(mail.get_visible());
  EXPECT_FALSE(remote_->get_visible());
  EXPECT_EQ(mail.get_title(), "Write Mail");
  EXPECT_EQ(mail.get_focus(), &mail.Text1.view());
  EXPECT_EQ(keys.made_topmost, 2);
  EXPECT_EQ(Texts(mail), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(keys.calls.empty());
}

TEST_F(Form7Test, ControlsHaveExactlyTheirTwipPlacesAndTheirCaptionsFit) {
  Form7& mail = Open();
  test_support::WaitForFrame(mail);
  Gtk::Widget& client = *mail.Command1.get_parent();
  // The labels are sized to their text: at their place, and at least as
  // large as the layout says.
  for (auto [label, left, top, width, height] : {std::tuple{&mail.Label1, 0, 0, 240, 195},
                                                 {&mail.Label2, 1920, 0, 585, 195},
                                                 {&mail.Label3, 0, 840, 690, 195}}) {
    SCOPED_TRACE(label->get_text());
    const test_support::Box place = test_support::PlaceIn(*label, client);
    EXPECT_EQ(place.x, TwipsToPixels(left));
    EXPECT_EQ(place.y, TwipsToPixels(top));
    EXPECT_GE(place.width, TwipsToPixels(width));
    EXPECT_GE(place.height, TwipsToPixels(height));
  }
  ExpectClientArea(client, 4950, 3885);
  ExpectPlaces(client, {{"Text1", &mail.Text1, 0, 240, 1815, 495},
                        {"Text2", &mail.Text2, 1920, 240, 2895, 285},
                        {"Text3", &mail.Text3, 0, 1080, 4935, 2295},
                        {"Command1", &mail.Command1, 3720, 3480, 1215, 375},
                        {"Command2", &mail.Command2, 120, 3480, 975, 375}});
  ExpectCaptionsFit({&mail.Label1, &mail.Label2, &mail.Label3, CaptionOf(mail.Command1), CaptionOf(mail.Command2)});
  EXPECT_TRUE(mail.Text1.get_vscrollbar()->get_mapped());
  EXPECT_TRUE(mail.Text3.get_vscrollbar()->get_mapped());
}

TEST_F(Form7Test, TabGoesToSubjectMessageSendAndBackAndTypesNoTab) {
  Form7& mail = Open();
  const std::vector<Gtk::Widget*> order = {&mail.Text2, &mail.Text3.view(), &mail.Command1, &mail.Command2,
                                           &mail.Text1.view()};
  for (Gtk::Widget* next : order) {
    PressKey(mail, GDK_KEY_Tab);
    EXPECT_EQ(FocusedControl(mail), next);
  }
  EXPECT_EQ(Texts(mail), (std::vector<std::string>{"", "", ""}));
}

// Every Enter a keyboard has, in every box: with Ctrl it breaks the line
// in To and Message and does nothing in Subject, which holds one line;
// otherwise it presses Send.
TEST_F(Form7Test, EveryEnterSendsAndWithCtrlBreaksTheLine) {
  struct Variant {
    const char* name;
    guint key;
    Gdk::ModifierType modifiers;
  };
  const Gdk::ModifierType none{}, shift = Gdk::SHIFT_MASK, ctrl = Gdk::CONTROL_MASK;
  const Variant variants[] = {
      {"Enter", GDK_KEY_Return, none},
      {"Shift+Enter", GDK_KEY_Return, shift},
      {"keypad Enter", GDK_KEY_KP_Enter, none},
      {"Shift+keypad Enter", GDK_KEY_KP_Enter, shift},
      {"ISO Enter", GDK_KEY_ISO_Enter, none},
      {"Ctrl+Enter", GDK_KEY_Return, ctrl},
      {"Ctrl+keypad Enter", GDK_KEY_KP_Enter, ctrl},
      {"Ctrl+Shift+Enter", GDK_KEY_Return, ctrl | shift},
  };
  Form7& mail = Open();
  struct Box {
    const char* name;
    Gtk::Widget* control;
    bool lines;
  };
  for (const Box box : {Box{"To", &mail.Text1.view(), true}, Box{"Subject", &mail.Text2, false},
                        Box{"Message", &mail.Text3.view(), true}}) {
    for (const Variant& v : variants) {
      SCOPED_TRACE(std::string(box.name) + ", " + v.name);
      keys.calls.clear();
      Fill(mail, "to", "subject", "message");
      box.control->grab_focus();
      if (auto* entry = dynamic_cast<Gtk::Entry*>(box.control)) entry->set_position(-1);
      if (auto* view = dynamic_cast<Gtk::TextView*>(box.control))
        view->get_buffer()->place_cursor(view->get_buffer()->end());
      PressKey(mail, v.key, v.modifiers);
      const bool breaks = (v.modifiers & ctrl) != none;
      if (!breaks) {
        PumpUntil([&] { return !keys.calls.empty(); });
        EXPECT_EQ(keys.calls, Mail("to", "subject", "message"));
        continue;
      }
      Pump();
      EXPECT_TRUE(keys.calls.empty());
      std::vector<std::string> texts = {"to", "subject", "message"};
      if (box.lines) texts[box.control == &mail.Text1.view() ? 0 : 2] += "\n";
      EXPECT_EQ(Texts(mail), texts);
    }
  }
}

TEST_F(Form7Test, SendTypesTheMailThenEmptiesTheBoxesAndStaysOpen) {
  Form7& mail = Open();
  Fill(mail, "friend@example.org", "Hello", "Line one\nLine two");
  mail.Command1.clicked();
  EXPECT_EQ(keys.calls, Mail("friend@example.org", "Hello", "Line one\nLine two"));
  EXPECT_EQ(Texts(mail), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(mail.get_visible());
  EXPECT_TRUE(boxes.shown.empty());

  keys.calls.clear();
  mail.Command1.clicked();
  EXPECT_EQ(keys.calls, Mail("", "", ""));
  EXPECT_EQ(Texts(mail), (std::vector<std::string>{"", "", ""}));
}

TEST_F(Form7Test, TheTextsArriveAsWritten) {
  const char* texts[] = {
      "50% off (today) {really} a+b ~x^y [z]",
      "+^%~(){}[]",
      "{ENTER}{TAB 2}^(m)",
      "two\nlines",
      "tab\there",
      "Grüße, 5 €",
  };
  Form7& mail = Open();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    keys.calls.clear();
    Fill(mail, text, text, text);
    mail.Command1.clicked();
    ASSERT_EQ(keys.calls.size(), 5u);
    std::vector<KeyAction> typed;
    for (const char* c = text; *c; c = g_utf8_next_char(c)) {
      typed.push_back(*c == '\n'   ? KeyAction::Key(XK_Return)
                      : *c == '\t' ? KeyAction::Key(XK_Tab)
                                   : KeyAction::Char(g_utf8_get_char(c)));
    }
    std::vector<KeyAction> expected = typed;
    expected.insert(expected.end(), 2, KeyAction::Key(XK_Tab));
    expected.insert(expected.end(), typed.begin(), typed.end());
    expected.push_back(KeyAction::Key(XK_Tab));
    expected.insert(expected.end(), typed.begin(), typed.end());
    expected.insert(expected.end(), {KeyAction::Down(Modifier::kControl), KeyAction::Key(XK_Return),
                                     KeyAction::Up(Modifier::kControl)});
    const std::string& mail = keys.calls[4];
    ASSERT_EQ(mail.substr(mail.size() - 7), " (wait)");
    ParsedKeyString parsed = ParseKeyString(mail.substr(0, mail.size() - 7));
    ASSERT_FALSE(parsed.error) << mail << ": " << parsed.error->Message();
    EXPECT_EQ(parsed.actions, expected) << mail;
  }
}

TEST_F(Form7Test, WithoutTheClientWindowNothingIsSentAndTheTextsStay) {
  Form7& mail = Open();
  Fill(mail, "to", "subject", "message");
  keys.window_exists = false;
  mail.Command1.clicked();
  EXPECT_EQ(keys.calls, Calls{kActivateClient});
  EXPECT_EQ(Texts(mail), (std::vector<std::string>{"to", "subject", "message"}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "The America Online window is not open.");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
  EXPECT_EQ(boxes.shown[0].title, "Veloxa 5.0");
  EXPECT_TRUE(mail.get_visible());
}

TEST_F(Form7Test, KeysThatAreNotTakenStopTheMailAndKeepTheTexts) {
  struct Case {
    const char* name;
    std::string failing;  // the call that fails, as recorded
    std::size_t made;
    std::string message;  // the Message box's text
  };
  const Case cases[] = {
      {"X is not taken", "X", 3, "message"},
      {"the client does not answer Ctrl+M", "^(m) (wait)", 4, "message"},
      {"the mail is not taken", "to{TAB 2}subject{TAB}message^({ENTER}) (wait)", 5, "message"},
  };
  Form7& mail = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys.calls.clear();
    boxes.shown.clear();
    keys.answer = [&](const std::string& sent, bool wait) {
      ParsedKeyString parsed = ParseKeyString(sent);
      if (parsed.error) return Status::Error(parsed.error->Message());
      return (wait ? sent + " (wait)" : sent) == c.failing ? Status::Error("No answer.") : Status::Ok();
    };
    Fill(mail, "to", "subject", c.message);
    mail.Command1.clicked();
    EXPECT_EQ(keys.calls.size(), c.made);
    EXPECT_EQ(Texts(mail), (std::vector<std::string>{"to", "subject", c.message}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("The mail was not sent"), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(mail.get_visible());
  }
}

// A text holding a character that no key types, pasted into a box as a
// user pastes it: Send types nothing, not even the keys that open the
// mail, says which box holds what, and keeps every text. Once the
// character is gone, the mail goes out.
TEST_F(Form7Test, APastedTextThatNoKeyTypesIsRefusedBeforeTheFirstKey) {
  struct Case {
    const char* box;
    std::string pasted;
    std::string message;
  };
  const Case cases[] = {
      {"Message", "Stop \u0013here",
       "The Message box cannot be typed: its character 6 is U+0013, a control character."},
      {"To", "a\u0083b@example.org", "The To box cannot be typed: its character 2 is U+0083, a control character."},
      {"Subject", "\U0001F600 \u007F",
       "The Subject box cannot be typed: its character 3 is U+007F, a control character."},
  };
  Form7& mail = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    keys.calls.clear();
    boxes.shown.clear();
    Fill(mail, "to", "subject", "message");
    Gtk::Widget& box = c.box == std::string("To")        ? static_cast<Gtk::Widget&>(mail.Text1.view())
                       : c.box == std::string("Subject") ? static_cast<Gtk::Widget&>(mail.Text2)
                                                         : static_cast<Gtk::Widget&>(mail.Text3.view());
    Gtk::Clipboard::get()->set_text(c.pasted);
    box.grab_focus();
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&box)) entry->select_region(0, -1);
    if (auto* view = dynamic_cast<Gtk::TextView*>(&box)) {
      view->get_buffer()->select_range(view->get_buffer()->begin(), view->get_buffer()->end());
    }
    PressKey(mail, GDK_KEY_v, Gdk::CONTROL_MASK);
    std::vector<std::string> texts = {"to", "subject", "message"};
    texts[c.box == std::string("To") ? 0 : c.box == std::string("Subject") ? 1 : 2] = c.pasted;
    PumpUntil([&] { return Texts(mail) == texts; });
    ASSERT_EQ(Texts(mail), texts);

    test_support::WaitForFrame(mail);
    test_support::Click(mail.Command1, 10, 10);
    PumpUntil([&] { return !boxes.shown.empty(); });
    EXPECT_TRUE(keys.calls.empty()) << testing::PrintToString(keys.calls);
    EXPECT_EQ(Texts(mail), texts);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The mail was not sent; its texts are kept. " + c.message);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(mail.get_visible());
  }

  // The user takes the character out with the keyboard and sends again.
  mail.Text2.grab_focus();
  mail.Text2.set_position(-1);
  PressKey(mail, GDK_KEY_BackSpace);
  PumpUntil([&] { return mail.Text2.get_text() == "\U0001F600 "; });
  keys.calls.clear();
  boxes.shown.clear();
  test_support::Click(mail.Command1, 10, 10);
  PumpUntil([&] { return keys.calls.size() == 5; });
  EXPECT_EQ(keys.calls, Mail("to", "\U0001F600 ", "message"));
}

// The focus leaves the client while the mail is typed: during the wait
// for Ctrl+M (a click on another window), or after some of the mail's
// keys. Nothing more goes out, the texts stay, and the user learns how
// far the mail got and where the focus went.
TEST_F(Form7Test, AMailCutShortKeepsTheTextsAndSaysHowFarItGot) {
  struct Case {
    const char* name;
    std::size_t client_takes;  // keys from the activation on
    std::size_t mail_typed;
  };
  const std::string message(3000, 'm');
  // "to", two Tabs, "subject", a Tab, the message, Ctrl+Enter.
  const std::size_t mail_keys = 2 + 2 + 7 + 1 + 3000 + 1;
  Form7& mail = Open();
  for (const Case c : {Case{"before the mail", 3, 0}, Case{"in the message", 3 + 539, 539}}) {
    SCOPED_TRACE(c.name);
    keys.calls.clear();
    boxes.shown.clear();
    Fill(mail, "to", "subject", message);
    keys.keys_before_focus_leaves = c.client_takes;
    mail.Command1.clicked();
    EXPECT_EQ(Texts(mail), (std::vector<std::string>{"to", "subject", message}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    EXPECT_NE(text.find("The mail was not sent; its texts are kept."), std::string::npos) << text;
    EXPECT_NE(text.find("after " + std::to_string(c.mail_typed) + " of its " + std::to_string(mail_keys) + " keys."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"Terminal\""), std::string::npos) << text;
    EXPECT_TRUE(mail.get_visible());

    // Once the client has the focus again, the kept mail goes out whole.
    keys.keys_before_focus_leaves = static_cast<std::size_t>(-1);
    keys.calls.clear();
    boxes.shown.clear();
    mail.Command1.clicked();
    EXPECT_EQ(keys.calls, Mail("to", "subject", message));
    EXPECT_EQ(Texts(mail), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(Form7Test, BackKeepsTheTextsAndTheCloseBoxDiscardsThem) {
  Form7& mail = Open();
  Fill(mail, "to", "subject", "message");
  mail.Command2.clicked();
  EXPECT_FALSE(mail.get_visible());
  EXPECT_TRUE(remote_->get_visible());
  EXPECT_EQ(remote_->get_focus(), &remote_->Command1);

  Form7& again = WriteMail(*remote_);
  EXPECT_EQ(&again, &mail);
  EXPECT_EQ(Texts(again), (std::vector<std::string>{"to", "subject", "message"}));
  again.Text2.grab_focus();
  PressKey(again, GDK_KEY_Return);
  PumpUntil([&] { return !keys.calls.empty(); });
  EXPECT_EQ(keys.calls, Mail("to", "subject", "message"));

  Fill(again, "to", "subject", "message");
  test_support::PressCloseBox(again);
  Pump();
  EXPECT_EQ(windows.Instance<Form7>(), nullptr);
  EXPECT_TRUE(remote_->get_visible());
  EXPECT_EQ(Texts(WriteMail(*remote_)), (std::vector<std::string>{"", "", ""}));
}

TEST_F(Form7Test, WhileSendWaitsASecondSendIsNoMailAndTheCloseBoxWaitsForTheEnd) {
  Form7& mail = Open();
  Fill(mail, "to", "subject", "message");
  keys.answer = [&](const std::string&, bool wait) {
    if (wait) {
      mail.Command1.clicked();
      test_support::PressCloseBox(mail);
      Pump();
      EXPECT_EQ(windows.Instance<Form7>(), &mail);
    }
    return Status::Ok();
  };
  mail.Command1.clicked();
  EXPECT_EQ(keys.calls, Mail("to", "subject", "message"));
  EXPECT_EQ(Texts(mail), (std::vector<std::string>{"", "", ""}));
  Pump();
  EXPECT_EQ(windows.Instance<Form7>(), nullptr);
  EXPECT_TRUE(remote_->get_visible());
}

}  // namespace
}  // namespace veloxa
