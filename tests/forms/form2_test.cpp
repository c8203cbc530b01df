// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the links and their colours under the pointer, the S key,
// the buttons and the layout.
#include "about/form3.h"
#include "form1_fixture.h"
#include "support/layout_check.h"
#include "support/screen_pixels.h"
#include "support/user_input.h"

#include <cstdint>

namespace Gdk {
// Colours in test messages.
inline void PrintTo(const RGBA& color, std::ostream* out) { *out << color.to_string(); }
}  // namespace Gdk

namespace veloxa {
namespace {

using test_support::Click;
using test_support::Grab;
using test_support::PixelAt;
using test_support::PointAt;
using test_support::PressKey;
using test_support::SamePixels;
using test_support::SettleInput;
using test_support::WaitForFrame;

const Gdk::RGBA kWhite("rgb(255,255,255)");
const Gdk::RGBA kBlue("rgb(0,0,255)");

// The colour the label's text is drawn in.
Gdk::RGBA Shown(Gtk::Label& label) {
  SettleInput();
  WaitForFrame(label);
  return label.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL);
}

class Form2Test : public BrowserTest {
 protected:
  Form2& Open(Form1& form) {
    form.mnuHelpAbout.activate();
    Form2& about = *windows.Instance<Form2>();
    // It opens with the keyboard, as the user's keys find it.
    PumpUntil([&] { return about.has_toplevel_focus(); });
    return about;
  }
  bool CreditsShown() {
    Form3* credits = windows.Instance<Form3>();
    return credits && credits->get_visible();
  }
};

TEST_F(Form2Test, HelpAboutOpensItWithOkFocusedAndDefault) {
  Form1& form = Start();
  Form2& about = Open(form);
  EXPECT_TRUE(about.get_visible());
  EXPECT_EQ(about.get_title(), "About Veloxa");
  EXPECT_EQ(about.get_focus(), &about.Command1);
  EXPECT_EQ(about.get_default_widget(), &about.Command1);
  EXPECT_EQ(about.Label4.ForeColor(), kWhite);
  EXPECT_EQ(Shown(about.Label5), kWhite);
  EXPECT_FALSE(CreditsShown());
}

TEST_F(Form2Test, TheSKeyOpensTheCreditsWhateverTheModifiersAndTheFocus) {
  struct Case {
    const char* name;
    Gdk::ModifierType held;
    guint key;
    bool disclaimer_focused;
  };
  const Case cases[] = {
      {"S", Gdk::ModifierType(0), GDK_KEY_s, false},
      {"Shift+S", Gdk::SHIFT_MASK, GDK_KEY_S, false},
      {"Ctrl+S", Gdk::CONTROL_MASK, GDK_KEY_s, false},
      {"Alt+S", Gdk::MOD1_MASK, GDK_KEY_s, false},
      {"S on Disclaimer", Gdk::ModifierType(0), GDK_KEY_s, true},
  };
  Form1& form = Start();
  Form2& about = Open(form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.disclaimer_focused) about.Command3.grab_focus();
    PressKey(about, GDK_KEY_d);
    SettleInput();
    EXPECT_FALSE(CreditsShown());
    PressKey(about, c.key, c.held);
    PumpUntil([&] { return CreditsShown(); });
    Form3* credits = windows.Instance<Form3>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->get_title(), "Thanks");

    // Again while it is open: the same window, nothing else.
    PressKey(about, c.key, c.held);
    SettleInput();
    EXPECT_EQ(windows.Instance<Form3>(), credits);
    EXPECT_TRUE(boxes.shown.empty());
    windows.Unload<Form3>();
    Pump();
  }
}

TEST_F(Form2Test, LinksTurnBlueUnderThePointerAndWhiteOnlyOverTheBackgroundLabel3AndLabel8) {
  Form1& form = Start();
  Form2& about = Open(form);
  // A point of the window's own background, clear of every control.
  Gtk::Widget& background = about;
  struct Step {
    const char* over;
    Gtk::Widget& widget;
    int x, y;  // -1: the middle
    Gdk::RGBA label4, label5;
  };
  const Step steps[] = {
      {"Label4", about.Label4, -1, -1, kBlue, kWhite},
      {"the banner", about.Image2, -1, -1, kBlue, kWhite},
      {"Label1", about.Label1, -1, -1, kBlue, kWhite},
      {"Label2", about.Label2, -1, -1, kBlue, kWhite},
      {"System Info", about.Command4, -1, -1, kBlue, kWhite},
      {"the background", background, 200, 100, kWhite, kWhite},
      {"Label5", about.Label5, -1, -1, kWhite, kBlue},
      {"Label1 again", about.Label1, -1, -1, kWhite, kBlue},
      {"Ok", about.Command1, -1, -1, kWhite, kBlue},
      {"Label3", about.Label3, -1, -1, kWhite, kWhite},
      {"Label4 again", about.Label4, -1, -1, kBlue, kWhite},
      {"Label8", about.Label8, -1, -1, kWhite, kWhite},
      {"Label5 again", about.Label5, -1, -1, kWhite, kBlue},
      {"a line of the frame", background, 8, 150, kWhite, kWhite},
  };
  EXPECT_EQ(Shown(about.Label4), kWhite);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.over);
    if (step.x < 0)
      PointAt(step.widget);
    else
      PointAt(step.widget, step.x, step.y);
    SettleInput();
    EXPECT_EQ(Shown(about.Label4), step.label4);
    EXPECT_EQ(Shown(about.Label5), step.label5);
  }
}

// Whether the label's box shows a pixel of exactly this colour: its text's
// strokes are drawn in the text colour.
bool Drawn(Form2& about, Gtk::Label& label, std::uint32_t rgb) {
  int x = 0, y = 0;
  label.translate_coordinates(about, 0, 0, x, y);
  auto pixels = Grab(about, x, y, label.get_allocated_width(), label.get_allocated_height());
  for (int row = 0; row < pixels->get_height(); ++row)
    for (int column = 0; column < pixels->get_width(); ++column) {
      const guint8* p = pixels->get_pixels() + row * pixels->get_rowstride() + column * pixels->get_n_channels();
      if (static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]) == rgb) return true;
    }
  return false;
}

// One move of the pointer, from wherever it was straight onto the point, as
// a hand's quick move ends: the window hears of it as a crossing alone.
void MoveOnceOnto(Gtk::Widget& widget, int x, int y) {
  Gtk::Widget& window = *widget.get_toplevel();
  int in_x = 0, in_y = 0;
  widget.translate_coordinates(window, x, y, in_x, in_y);
  int origin_x = 0, origin_y = 0;
  window.get_window()->get_origin(origin_x, origin_y);
  test_support::PointAtScreen(origin_x + in_x, origin_y + in_y);
}

TEST_F(Form2Test, ALinksColourIsDrawnAsSoonAsThePointerCrossesIntoOrOutOfIt) {
  Form1& form = Start();
  Form2& about = Open(form);
  constexpr std::uint32_t kBluePixel = 0x0000ff, kWhitePixel = 0xffffff;
  struct Step {
    const char* over;
    Gtk::Widget& widget;
    int x, y;
    bool label4_blue, label5_blue;
  };
  const Step steps[] = {
      {"Label4", about.Label4, 20, 6, true, false},
      {"the background", about, 200, 100, false, false},
      {"Label5", about.Label5, 10, 6, false, true},
      {"Label3", about.Label3, 10, 6, false, false},
      {"Label4 from Label3", about.Label4, 20, 6, true, false},
      {"the banner", about.Image2, 40, 10, true, false},
      {"System Info", about.Command4, 10, 10, true, false},
      {"Label8", about.Label8, 10, 6, false, false},
  };
  ASSERT_TRUE(Drawn(about, about.Label4, kWhitePixel));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.over);
    MoveOnceOnto(step.widget, step.x, step.y);
    EXPECT_EQ(Drawn(about, about.Label4, kBluePixel), step.label4_blue);
    EXPECT_EQ(Drawn(about, about.Label4, kWhitePixel), !step.label4_blue);
    EXPECT_EQ(Drawn(about, about.Label5, kBluePixel), step.label5_blue);
    EXPECT_EQ(Drawn(about, about.Label5, kWhitePixel), !step.label5_blue);
  }
}

TEST_F(Form2Test, TheSiteLinkHidesBothFocusesTheBrowserAndOpensTheSite) {
  Form1& form = Start();
  Form2& about = Open(form);
  PressKey(about, GDK_KEY_s);
  PumpUntil([&] { return CreditsShown(); });
  web.navigated.clear();
  // The credits window lies over the link's right part.
  Click(about.Label4, 4, 6);
  PumpUntil([&] { return !about.get_visible(); });
  EXPECT_FALSE(CreditsShown());
  EXPECT_EQ(web.navigated, std::vector<std::string>{settings.urls.MakerSite});
  // Off the browser window, the pointer takes no focus with it.
  test_support::PointAtScreen(0, 0);
  PumpUntil([&] { return form.has_toplevel_focus(); });
  EXPECT_TRUE(form.has_toplevel_focus());

  // Help > About shows the same window, the link still blue as it was left.
  EXPECT_EQ(&Open(form), &about);
  EXPECT_EQ(Shown(about.Label4), kBlue);
}

TEST_F(Form2Test, TheMailLinkHidesBothAndOpensTheMailAddressWithoutFocusingTheBrowser) {
  Form1& form = Start();
  Form2& about = Open(form);
  PressKey(about, GDK_KEY_s);
  PumpUntil([&] { return CreditsShown(); });
  web.navigated.clear();
  Click(about.Label5, 10, 6);
  PumpUntil([&] { return !about.get_visible(); });
  EXPECT_FALSE(CreditsShown());
  ASSERT_EQ(web.navigated, std::vector<std::string>{settings.urls.MakerMailto});
  EXPECT_EQ(web.navigated[0].rfind("mailto:", 0), 0u);
  // Only the pointer over the browser window gives it the keys now: off it,
  // nothing has the focus.
  test_support::PointAtScreen(0, 0);
  SettleInput();
  EXPECT_FALSE(form.has_toplevel_focus());
}

TEST_F(Form2Test, APressOnALinkLetGoElsewhereIsNoClick) {
  Form1& form = Start();
  Form2& about = Open(form);
  web.navigated.clear();
  PointAt(about.Label4);
  test_support::PressButton();
  PointAt(about, 200, 100);
  test_support::ReleaseButton();
  SettleInput();
  EXPECT_TRUE(about.get_visible());
  EXPECT_TRUE(web.navigated.empty());
}

TEST_F(Form2Test, OkDestroysTheAboutBoxAndLeavesTheCredits) {
  Form1& form = Start();
  Form2& about = Open(form);
  PressKey(about, GDK_KEY_s);
  PumpUntil([&] { return CreditsShown(); });
  about.Command1.clicked();
  Pump();
  EXPECT_EQ(windows.Instance<Form2>(), nullptr);
  EXPECT_TRUE(CreditsShown());
  EXPECT_NE(&Open(form), nullptr);
}

TEST_F(Form2Test, DisclaimerAndSystemInfoShowTheirMessages) {
  Form1& form = Start();
  Form2& about = Open(form);
  about.Command3.clicked();
  about.Command4.clicked();
  ASSERT_EQ(boxes.shown.size(), 2u);
  const std::string disclaimer = boxes.shown[0].text;
  EXPECT_EQ(disclaimer.rfind("Veloxa was created by Tamsworth using ", 0), 0u) << disclaimer;
  const std::string second =
      "The webbrowser is actually Microsoft's Internet Explorer, with the coding, and framework of "
      "the browser added by Tamsworth.";
  EXPECT_TRUE(disclaimer.ends_with(" programming software.  " + second)) << disclaimer;
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(boxes.shown[0].title, "Veloxa 5.0");
  EXPECT_EQ(boxes.shown[1].text, "System information cannot be accessed at this time.");
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Information);
  EXPECT_EQ(boxes.shown[1].title, "Veloxa 5.0");
}

TEST_F(Form2Test, TabGoesOkDisclaimerSystemInfo) {
  Form1& form = Start();
  Form2& about = Open(form);
  for (Gtk::Widget* next : {static_cast<Gtk::Widget*>(&about.Command3), static_cast<Gtk::Widget*>(&about.Command4),
                            static_cast<Gtk::Widget*>(&about.Command1)}) {
    PressKey(about, GDK_KEY_Tab);
    PumpUntil([&] { return about.get_focus() == next; });
    EXPECT_EQ(about.get_focus(), next);
  }
}

TEST_F(Form2Test, ControlsLinesAndBannerAreWhereTheLayoutPutsThemAndTheCaptionsFit) {
  Form1& form = Start();
  Form2& about = Open(form);
  test_support::ExpectClientArea(about, 4965, 3210);
  test_support::ExpectPlaces(about, {{"Image2", &about.Image2, 240, 120, 4440, 345},
                                     {"Label1", &about.Label1, 240, 960, 1140, 195},
                                     {"Label2", &about.Label2, 3840, 960, 975, 195},
                                     {"Label3", &about.Label3, 240, 1320, 2160, 435},
                                     {"Label4", &about.Label4, 240, 1800, 2085, 195},
                                     {"Label8", &about.Label8, 2520, 1800, 1335, 615},
                                     {"Command4", &about.Command4, 4080, 1920, 735, 495},
                                     {"Label5", &about.Label5, 960, 2280, 615, 195},
                                     {"Command3", &about.Command3, 1080, 2760, 975, 375},
                                     {"Command1", &about.Command1, 4200, 2760, 615, 375}});
  for (Gtk::Label* label : {static_cast<Gtk::Label*>(&about.Label1), static_cast<Gtk::Label*>(&about.Label2),
                            static_cast<Gtk::Label*>(&about.Label3), static_cast<Gtk::Label*>(&about.Label4),
                            static_cast<Gtk::Label*>(&about.Label8), static_cast<Gtk::Label*>(&about.Label5)})
    EXPECT_TRUE(test_support::CaptionFits(*label)) << label->get_text();
  for (Gtk::Button* button : {&about.Command1, &about.Command3, &about.Command4})
    EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(button->get_child()))) << button->get_label();

  // The banner as drawn, unscaled, 24-bit.
  auto banner = about.Image2.get_pixbuf();
  EXPECT_EQ(banner->get_width(), 296);
  EXPECT_EQ(banner->get_height(), 23);
  EXPECT_FALSE(banner->get_has_alpha());
  ASSERT_TRUE(
      test_support::RunUntil([&] { return SamePixels(Grab(about, 16, 8, 296, 23), banner); }, std::chrono::seconds(2)));

  // The open frame: white rules on black, no right edge.
  const std::pair<int, int> white[] = {{120, 600},  {4800, 600},  {120, 1000}, {1320, 1200},
                                       {120, 2400}, {2400, 2640}, {4800, 2640}};
  const std::pair<int, int> black[] = {{2400, 585}, {2400, 615}, {4800, 1500}, {1500, 1200}, {135, 2000}};
  for (auto [x, y] : white) EXPECT_EQ(PixelAt(about, TwipsToPixels(x), TwipsToPixels(y)), 0xFFFFFFu) << x << ", " << y;
  for (auto [x, y] : black) EXPECT_EQ(PixelAt(about, TwipsToPixels(x), TwipsToPixels(y)), 0x000000u) << x << ", " << y;
}

TEST_F(Form2Test, OverTheLinksThePointerIsTheHandWithItsHotSpotAtTheFingerTip) {
  Form1& form = Start();
  Form2& about = Open(form);
  for (Gtk::Label* link : {&about.Label4, &about.Label5}) {
    PointAt(*link);
    SettleInput();
    const test_support::PointerImage hand = test_support::PointerShown();
    EXPECT_EQ(hand.width, 32);
    EXPECT_EQ(hand.height, 32);
    EXPECT_EQ(hand.hot_x, 12);
    EXPECT_EQ(hand.hot_y, 1);
  }
  PointAt(about.Label3);
  SettleInput();
  EXPECT_NE(test_support::PointerShown().hot_y, 1);
}

}  // namespace
}  // namespace veloxa
