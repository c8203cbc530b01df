// SPDX-License-Identifier: GPL-3.0-or-later
// The Internet Options dialog.
#include "form1_fixture.h"
#include "support/layout_check.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

using test_support::Click;
using test_support::FocusedControl;
using test_support::PressKey;

class Form4Test : public BrowserTest {
 protected:
  Form4& Open(Form1& form) {
    form.mnuPrefInternet.activate();
    Pump();
    return *windows.Instance<Form4>();
  }
  // A value set by the program shows in the number at once.
  void Slide(Form4& options, int seconds) {
    options.Slider1.SetValue(seconds);
    ASSERT_EQ(options.Text2.get_text(), std::to_string(seconds));
  }
};

TEST_F(Form4Test, OpensWithTheStoredHomePageAndTheSliderAtFive) {
  WriteBytes(HomePageFile(), "http://stored/\r\n");
  Form1& form = Start();
  Form4& options = Open(form);
  EXPECT_TRUE(options.get_visible());
  EXPECT_EQ(options.get_title(), "Internet Options...");
  EXPECT_EQ(options.Text1.get_text(), "http://stored/");
  EXPECT_EQ(options.Text2.get_text(), "5");
  EXPECT_FALSE(options.Text2.get_sensitive());
  EXPECT_EQ(options.get_focus(), &options.Command1);
}

TEST_F(Form4Test, OkWritesTheHomePageAndSetsTheReloadInterval) {
  Form1& form = Start();
  for (int seconds : {5, 17, 30}) {
    SCOPED_TRACE(seconds);
    Form4& options = Open(form);
    options.Text1.set_text("http://home/ " + std::to_string(seconds));
    Slide(options, seconds);
    EXPECT_EQ(options.Text2.get_text(), std::to_string(seconds));
    options.Command5.clicked();
    EXPECT_FALSE(options.get_visible());
    EXPECT_EQ(form.Timer2.Interval(), seconds * 1000);
    EXPECT_FALSE(form.Timer2.Enabled());
    EXPECT_EQ(ReadBytes(HomePageFile()), "http://home/ " + std::to_string(seconds) + "\r\n");
  }
  Pump();
  EXPECT_EQ(form.Label1.get_text(), "http://home/ 30");
}

TEST_F(Form4Test, EnterPressesOkFromTheBoxAndFromTheSlider) {
  Form1& form = Start();
  Form4& options = Open(form);
  options.Text1.set_text("http://typed/");
  options.Text1.grab_focus();
  PressKey(options, GDK_KEY_Return);
  // A button pressed from the keyboard shows itself pressed briefly first.
  PumpUntil([&] { return !options.get_visible(); });
  EXPECT_FALSE(options.get_visible());
  EXPECT_EQ(ReadBytes(HomePageFile()), "http://typed/\r\n");

  Open(form);
  options.Text1.set_text("http://slid/");
  Slide(options, 12);
  options.Slider1.grab_focus();
  PressKey(options, GDK_KEY_Return);
  PumpUntil([&] { return !options.get_visible(); });
  EXPECT_FALSE(options.get_visible());
  EXPECT_EQ(ReadBytes(HomePageFile()), "http://slid/\r\n");
  EXPECT_EQ(form.Timer2.Interval(), 12000);
}

TEST_F(Form4Test, OkWithAnEmptyHomePageWritesAnEmptyLine) {
  Form1& form = Start();
  Form4& options = Open(form);
  options.Text1.set_text("");
  options.Command5.clicked();
  EXPECT_EQ(ReadBytes(HomePageFile()), "\r\n");
}

TEST_F(Form4Test, CancelAndEscapeWriteNothingAndKeepTheEdit) {
  WriteBytes(HomePageFile(), "http://stored/\r\n");
  Form1& form = Start();
  Form4& options = Open(form);
  options.Text1.set_text("http://edited/");
  options.Command6.clicked();
  EXPECT_FALSE(options.get_visible());
  EXPECT_EQ(ReadBytes(HomePageFile()), "http://stored/\r\n");
  EXPECT_EQ(Open(form).Text1.get_text(), "http://edited/");

  PressKey(options, GDK_KEY_Escape);
  EXPECT_FALSE(options.get_visible());
  EXPECT_EQ(form.Timer2.Interval(), 0);
}

TEST_F(Form4Test, UseButtonsChangeOnlyTheBox) {
  Form1& form = Start();
  web.location_url = "http://current/";
  Form4& options = Open(form);
  options.Command1.clicked();
  EXPECT_EQ(options.Text1.get_text(), "http://current/");
  options.Command2.clicked();
  EXPECT_EQ(options.Text1.get_text(), settings.urls.MakerSite);
  options.Command3.clicked();
  EXPECT_EQ(options.Text1.get_text(), "about:blank");
  EXPECT_FALSE(std::filesystem::exists(HomePageFile()));
}

TEST_F(Form4Test, ClearHistoryTakesEffectAtOnceEvenAfterCancel) {
  Form1& form = Start();
  web.Finish("http://a/");
  web.Finish("http://b/");
  form.Combo1.get_entry()->set_text("typed");
  Form4& options = Open(form);
  options.Command4.clicked();
  options.Command6.clicked();
  EXPECT_TRUE(History(form).empty());
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "typed");
}

TEST_F(Form4Test, CloseBoxDestroysAndTheNextOpeningStartsFromTheLayout) {
  WriteBytes(HomePageFile(), "http://stored/\r\n");
  Form1& form = Start();
  Form4& options = Open(form);
  Slide(options, 20);
  test_support::PressCloseBox(options);
  Pump();
  EXPECT_EQ(windows.Instance<Form4>(), nullptr);
  Form4& fresh = Open(form);
  EXPECT_EQ(fresh.Text1.get_text(), "http://");
  EXPECT_EQ(fresh.Slider1.get_value(), 5);
  EXPECT_EQ(fresh.Text2.get_text(), "5");
}

TEST_F(Form4Test, TabVisitsTheControlsInTheirOrderFromUseCurrent) {
  Form1& form = Start();
  Form4& options = Open(form);
  const std::vector<Gtk::Widget*> order{&options.Command1, &options.Command2, &options.Command3,
                                        &options.Text1,    &options.Command4, &options.Command5,
                                        &options.Command6, &options.Slider1,  &options.Command1};
  ASSERT_EQ(FocusedControl(options), order.front());
  for (std::size_t i = 1; i < order.size(); ++i) {
    PressKey(options, GDK_KEY_Tab);
    EXPECT_EQ(FocusedControl(options), order[i]) << "after " << i << " Tab presses";
  }
  // Each opening starts again at the first control.
  PressKey(options, GDK_KEY_Tab);
  options.Command6.clicked();
  EXPECT_EQ(FocusedControl(Open(form)), &options.Command1);
}

TEST_F(Form4Test, SliderKeysMoveBySmallAndLargeChangesWithinFiveToThirty) {
  struct Case {
    const char* key_name;
    guint key;
    int from, to;
  };
  const Case cases[] = {
      {"Page Down", GDK_KEY_Page_Down, 5, 10},
      {"Page Down", GDK_KEY_Page_Down, 17, 22},
      {"Page Down", GDK_KEY_Page_Down, 28, 30},
      {"Page Up", GDK_KEY_Page_Up, 15, 10},
      {"Page Up", GDK_KEY_Page_Up, 22, 17},
      {"Page Up", GDK_KEY_Page_Up, 7, 5},
      {"Right", GDK_KEY_Right, 5, 6},
      {"Left", GDK_KEY_Left, 20, 19},
      {"Up", GDK_KEY_Up, 20, 19},
      {"Down", GDK_KEY_Down, 20, 21},
      {"Home", GDK_KEY_Home, 20, 5},
      {"End", GDK_KEY_End, 20, 30},
  };
  Form1& form = Start();
  Form4& options = Open(form);
  options.Slider1.grab_focus();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key_name) + " from " + std::to_string(c.from));
    Slide(options, c.from);
    PressKey(options, c.key);
    EXPECT_EQ(options.Slider1.Value(), c.to);
    EXPECT_EQ(options.Text2.get_text(), std::to_string(c.to));
  }
}

TEST_F(Form4Test, AClickOnTheTrackMovesTheSliderByFiveTowardsThePointer) {
  Form1& form = Start();
  Form4& options = Open(form);
  Slide(options, 15);
  const Gdk::Rectangle track = options.Slider1.get_range_rect();
  const int y = track.get_y() + track.get_height() / 2;
  const int right = track.get_x() + track.get_width() - 2;
  const int left = track.get_x() + 2;
  // Clicks a few pixels apart, so that none is taken for a double click.
  const std::pair<int, int> clicks[] = {{right, 20}, {right - 6, 25}, {right, 30},    {right - 6, 30},
                                        {left, 25},  {left + 6, 20},  {left + 12, 15}};
  for (auto [x, expected] : clicks) {
    Click(options.Slider1, x, y);
    EXPECT_EQ(options.Slider1.Value(), expected);
    EXPECT_EQ(options.Text2.get_text(), std::to_string(expected));
  }
}

TEST_F(Form4Test, TheNumberFollowsTheThumbWhileItIsDragged) {
  Form1& form = Start();
  Form4& options = Open(form);
  const Gdk::Rectangle track = options.Slider1.get_range_rect();
  int thumb_start = 0, thumb_end = 0;
  options.Slider1.get_slider_range(thumb_start, thumb_end);
  const int y = track.get_y() + track.get_height() / 2;
  test_support::PointAt(options.Slider1, (thumb_start + thumb_end) / 2, y);
  test_support::PressButton();
  // Past either end of the track the thumb stays at that end.
  struct Move {
    int x, lowest, highest;
  };
  const Move moves[] = {{track.get_x() + track.get_width() / 2, 6, 29},
                        {track.get_x() + track.get_width() + 20, 30, 30},
                        {track.get_x() - 20, 5, 5}};
  for (const Move& move : moves) {
    SCOPED_TRACE(move.x);
    test_support::PointAt(options.Slider1, move.x, y);
    EXPECT_GE(options.Slider1.Value(), move.lowest);
    EXPECT_LE(options.Slider1.Value(), move.highest);
    EXPECT_EQ(options.Text2.get_text(), std::to_string(options.Slider1.Value()));
  }
  test_support::ReleaseButton();
}

// What a user sees of the layout: each control where the window's layout
// puts it, as large as the layout makes it, with its caption whole.
TEST_F(Form4Test, ControlsHaveExactlyTheirTwipPlacesAndTheirCaptionsFit) {
  Form1& form = Start();
  Form4& options = Open(form);
  const std::vector<test_support::Place> places = {
      {"Slider1", &options.Slider1, 240, 2520, 3375, 375},
      {"Frame3", &options.Frame3, 120, 1800, 4215, 1335},
      {"Text2", &options.Text2, 3660, 2520, 435, 285},
      {"Label3", &options.Label3, 120 + 1200, 1800 + 240, 2775, 495},
      {"Command5", &options.Command5, 3360, 4560, 975, 375},
      {"Command6", &options.Command6, 2280, 4560, 975, 375},
      {"Command4", &options.Command4, 2880, 3960, 1095, 375},
      {"Text1", &options.Text1, 480, 840, 3495, 285},
      {"Command3", &options.Command3, 2880, 1200, 1095, 375},
      {"Command2", &options.Command2, 1680, 1200, 1095, 375},
      {"Command1", &options.Command1, 480, 1200, 1095, 375},
      {"Frame1", &options.Frame1, 120, 0, 4215, 1695},
      {"Label1", &options.Label1, 120 + 840, 240, 3015, 495},
      {"Frame2", &options.Frame2, 120, 3240, 4215, 1215},
      {"Label2", &options.Label2, 120 + 1080, 3240 + 240, 3015, 495},
  };
  Gtk::Widget& client = *options.Command1.get_parent();
  test_support::ExpectClientArea(client, 4455, 4950);
  test_support::ExpectPlaces(client, places);
  for (Gtk::Button* button : {&options.Command1, &options.Command2, &options.Command3, &options.Command4,
                              &options.Command5, &options.Command6}) {
    SCOPED_TRACE(button->get_label());
    EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(button->get_child())));
  }
  for (Gtk::Frame* frame : {&options.Frame1, &options.Frame2, &options.Frame3}) {
    SCOPED_TRACE(frame->get_label());
    EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(frame->get_label_widget())));
  }
  for (Gtk::Label* label : {&options.Label1, &options.Label2, &options.Label3}) {
    SCOPED_TRACE(label->get_text());
    EXPECT_TRUE(test_support::CaptionFits(*label));
  }
}

}  // namespace
}  // namespace veloxa
