// SPDX-License-Identifier: GPL-3.0-or-later
// The keys every browser has, find in the page and zoom, typed into the
// main window through the X server (XTest) as a user's keyboard and mouse
// do, with the real web view against pages served from 127.0.0.1.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include "browser/form1.h"
#include "browser/state_files.h"
#include "core/drive_c.h"
#include "support/form1_probes.h"
#include "support/webkit_fixture.h"
#include "support/run_until.h"
#include "support/screen_pixels.h"
#include "support/user_input.h"
#include "web/find_bar.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/entry.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include "support/keys_probe.h"
// clang-format on

namespace veloxa {
namespace {

using namespace std::chrono_literals;
using test_support::FocusedControl;
using test_support::Go;
using test_support::History;
using test_support::RunUntil;

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Reports in its title what the find box selected: the paragraph and the
// text, as "one:apple".
constexpr const char* kFruitPage =
    "<html><head><title>Fruit</title><script>"
    "document.addEventListener('selectionchange', () => {"
    " const s = getSelection();"
    " if (s.rangeCount && s.toString()) document.title = s.anchorNode.parentElement.id + ':' + s.toString(); });"
    "</script></head><body><p id=one>An apple a day</p><p id=two>keeps the Apple away</p></body></html>";

// The same word three times, each at a place of its own, the first where
// the find box lies. It reports in its title what is selected, as "two:banana", and what
// the selection holds when the page takes the focus, as "focus two:banana".
constexpr int kBananaLeft = 40, kBananaWidth = 60, kBananaHeight = 20;
constexpr struct {
  const char* id;
  int top;
} kBananas[] = {{"one", 10}, {"two", 200}, {"three", 280}};
std::string BananaPage() {
  std::string words;
  for (const auto& banana : kBananas)
    words += std::string("<p id=") + banana.id + " style='top: " + std::to_string(banana.top) + "px'>banana</p>";
  return "<html><head><title>Bananas</title><style>p { position: absolute; margin: 0; left: " +
         std::to_string(kBananaLeft) + "px; font: 20px/" + std::to_string(kBananaHeight) +
         "px monospace; }</style><script>"
         "const said = s => s.anchorNode.parentElement.id + ':' + s.toString();"
         "document.addEventListener('selectionchange', () => {"
         " const s = getSelection(); if (s.rangeCount && s.toString()) document.title = said(s); });"
         "addEventListener('focus', () => { document.title = 'focus ' + said(getSelection()); });"
         "</script></head><body>" +
         words + "</body></html>";
}

// Reports in its title how many CSS pixels wide its window is: fewer as
// the page grows.
constexpr const char* kWidthPage =
    "<html><head><title>Width</title><script>"
    "setInterval(() => { document.title = 'px ' + innerWidth; }, 50);"
    "</script></head><body><p>wide</p></body></html>";

std::string Caption(const std::string& title) { return "[Veloxa 5.0] - " + title; }

void FocusPage(Form1& form) {
  form.WebBrowser1.SetFocus();
  ASSERT_TRUE(RunUntil([&] { return FocusedControl(form) == &form.WebBrowser1.widget(); }));
}

void FocusAddressBox(Form1& form) {
  form.Combo1.get_entry()->grab_focus();
  ASSERT_TRUE(RunUntil([&] { return FocusedControl(form) == form.Combo1.get_entry(); }));
}

// Where the focus is when the key comes.
struct Place {
  const char* name;
  void (*focus)(Form1&);
};
constexpr Place kPlaces[] = {{"in the page", &FocusPage}, {"in the address box", &FocusAddressBox}};

// A shortcut: the modifiers held and the key.
struct Chord {
  const char* name;
  std::initializer_list<KeySym> modifiers;
  KeySym key;
};

class BrowserKeysTest : public test_support::ProgramTest<X11Keystrokes> {
 protected:
  static void SetUpTestSuite() {
    ServeSite("browser-keys");
    site_->Write("a.html", "<html><head><title>Page A</title></head><body>A</body></html>");
    site_->Write("b.html", "<html><head><title>Page B</title></head><body>B</body></html>");
    site_->Write("fruit.html", kFruitPage);
    site_->Write("bananas.html", BananaPage());
    site_->Write("width.html", kWidthPage);
  }

  // Starts the program on `address` and waits for that page, with the X
  // keyboard focus on the window.
  Form1& Start(const std::string& address) {
    Form1& form = ProgramTest::Start(address);
    EXPECT_TRUE(test_support::TakeKeyboardFocus(form));
    return form;
  }

  // Goes to `address` and waits for it to finish.
  static void Load(Form1& form, const std::string& address) {
    const std::size_t before = History(form).size();
    Go(form, address);
    ASSERT_TRUE(RunUntil([&] { return History(form).size() == before + 1; }));
  }

  // Holds the modifiers down, presses and lets go of the key, and lets the
  // modifiers go: the way a user types a shortcut.
  static void Type(std::initializer_list<KeySym> modifiers, KeySym key) {
    Display* x = XDisplay();
    for (KeySym modifier : modifiers) XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), False, CurrentTime);
    for (KeySym modifier : modifiers) XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), False, CurrentTime);
    XFlush(x);
    test_support::SettleInput();
  }

  static void TypeText(const std::string& text) {
    for (char c : text) Type({}, static_cast<KeySym>(c));
  }

  // A button of the mouse pressed and let go over the page, with the
  // modifiers held.
  static void PressMouseButton(Form1& form, unsigned button, std::initializer_list<KeySym> modifiers = {}) {
    test_support::PointAt(form.WebBrowser1.widget());
    Display* x = XDisplay();
    for (KeySym modifier : modifiers) XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), True, CurrentTime);
    XTestFakeButtonEvent(x, button, True, CurrentTime);
    XTestFakeButtonEvent(x, button, False, CurrentTime);
    for (KeySym modifier : modifiers) XTestFakeKeyEvent(x, XKeysymToKeycode(x, modifier), False, CurrentTime);
    XFlush(x);
    test_support::SettleInput();
  }
};

TEST_F(BrowserKeysTest, BackForwardAndReloadKeysAndMouseButtonsWorkInThePageAndTheAddressBox) {
  const std::string a = site_->url("/a.html?keys"), b = site_->url("/b.html?keys");
  Form1& form = Start(a);
  Load(form, b);
  const auto shows = [&](const std::string& address, const char* title) {
    return RunUntil([&] {
      return !form.WebBrowser1.Busy() && form.WebBrowser1.LocationURL() == address &&
             form.get_title() == Caption(title);
    });
  };
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    place.focus(form);
    Type({XK_Alt_L}, XK_Left);
    EXPECT_TRUE(shows(a, "Page A"));
    place.focus(form);
    Type({XK_Alt_L}, XK_Right);
    EXPECT_TRUE(shows(b, "Page B"));
    for (const Chord& reload : {Chord{"F5", {}, XK_F5}, Chord{"Ctrl+R", {XK_Control_L}, XK_r}}) {
      SCOPED_TRACE(reload.name);
      const long before = site_->Requests("/b.html?keys");
      place.focus(form);
      Type(reload.modifiers, reload.key);
      EXPECT_TRUE(RunUntil([&] { return site_->Requests("/b.html?keys") == before + 1 && !form.WebBrowser1.Busy(); }));
    }
  }
  // The mouse's back and forward buttons, over the page.
  PressMouseButton(form, 8);
  EXPECT_TRUE(shows(a, "Page A"));
  PressMouseButton(form, 9);
  EXPECT_TRUE(shows(b, "Page B"));
  // One press is one page: back from the second of three goes to the first.
  Load(form, site_->url("/a.html?third"));
  PressMouseButton(form, 8);
  EXPECT_TRUE(shows(b, "Page B"));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(BrowserKeysTest, CtrlLAndAltDSelectTheAddressForTypingOver) {
  Form1& form = Start(site_->url("/a.html?select"));
  Gtk::Entry& address = *form.Combo1.get_entry();
  for (const Chord& chord : {Chord{"Ctrl+L", {XK_Control_L}, XK_l}, Chord{"Alt+D", {XK_Alt_L}, XK_d}}) {
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(std::string(chord.name) + " " + place.name);
      address.set_text(site_->url("/a.html?select"));
      place.focus(form);
      address.select_region(0, 0);
      Type(chord.modifiers, chord.key);
      EXPECT_EQ(FocusedControl(form), &address);
      TypeText("typed");
      EXPECT_EQ(address.get_text(), "typed");
    }
  }
}

// Esc stops the load the user started; in the find box it closes the box
// and the load goes on.
TEST_F(BrowserKeysTest, EscStopsALoadingPageUnlessTheFindBoxTakesIt) {
  const std::string a = site_->url("/a.html?esc");
  Form1& form = Start(a);
  int run = 0;
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const std::string slow = "/b.html?delay=8000&run=" + std::to_string(run++);
    Go(form, site_->url(slow));
    ASSERT_TRUE(RunUntil([&] { return site_->Requests(slow) == 1 && form.WebBrowser1.Busy(); }));
    place.focus(form);
    Type({}, XK_Escape);
    EXPECT_TRUE(RunUntil([&] { return !form.WebBrowser1.Busy(); }));
    EXPECT_EQ(form.WebBrowser1.LocationURL(), a);
    EXPECT_EQ(History(form).back(), a);
  }

  const std::string slow = "/b.html?delay=3000&run=find";
  Go(form, site_->url(slow));
  ASSERT_TRUE(RunUntil([&] { return site_->Requests(slow) == 1 && form.WebBrowser1.Busy(); }));
  FocusPage(form);
  Type({XK_Control_L}, XK_f);
  Gtk::Widget* find = FocusedControl(form);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->get_accessible()->get_name(), "Find");
  Type({}, XK_Escape);
  EXPECT_EQ(FocusedControl(form), &form.WebBrowser1.widget());
  EXPECT_FALSE(find->get_is_drawable());
  EXPECT_TRUE(RunUntil([&] { return form.WebBrowser1.LocationURL() == site_->url(slow) && !form.WebBrowser1.Busy(); }));
}

TEST_F(BrowserKeysTest, CtrlWClosesTheWindowAsItsCloseBoxDoesAndKeepsTheAddress) {
  Form1& form = Start(site_->url("/a.html?close"));
  const std::string b = site_->url("/b.html?close");
  Load(form, b);
  FocusPage(form);
  Type({XK_Control_L}, XK_w);
  EXPECT_TRUE(RunUntil([&] { return ended_; }));
  std::ostringstream errors;
  EXPECT_EQ(ReadStoredAddress(MapDriveC(kLastAddressFile), errors), b);
}

// Where each control of the layout lies.
std::vector<Gdk::Rectangle> Allocations(Form1& form) {
  std::vector<Gdk::Rectangle> places;
  for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{
           &form.Command2, &form.Command3, &form.Command4, &form.Command5, &form.Command6, &form.Combo1, &form.Command1,
           &form.Toggle1, &form.WebBrowser1.widget(), &form.StatusBar1, &form.ProgressBar1})
    places.push_back(control->get_allocation());
  return places;
}

bool SamePlaces(const std::vector<Gdk::Rectangle>& a, const std::vector<Gdk::Rectangle>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Gdk::Rectangle& x, const Gdk::Rectangle& y) {
    return x.get_x() == y.get_x() && x.get_y() == y.get_y() && x.get_width() == y.get_width() &&
           x.get_height() == y.get_height();
  });
}

TEST_F(BrowserKeysTest, CtrlFFindsAWordGoesFromMatchToMatchAndSaysWhatIsNotThere) {
  Form1& form = Start(site_->url("/fruit.html"));
  FocusPage(form);
  test_support::WaitForFrame(form);
  const std::vector<Gdk::Rectangle> layout = Allocations(form);

  Type({XK_Control_L}, XK_f);
  auto* text = dynamic_cast<Gtk::Entry*>(FocusedControl(form));
  ASSERT_NE(text, nullptr);
  auto* bar = dynamic_cast<FindBar*>(text->get_parent());
  ASSERT_NE(bar, nullptr);
  // Over the page's top edge.
  test_support::WaitForFrame(form);
  int x = -1, y = -1;
  ASSERT_TRUE(bar->translate_coordinates(form.WebBrowser1.widget(), 0, 0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  TypeText("apple");
  ASSERT_TRUE(RunUntil([&] { return bar->result().get_text() == "2 matches"; }));
  ASSERT_TRUE(RunUntil([&] { return form.get_title().find(":") != std::string::npos; }));
  const std::string first = form.get_title();
  const std::string second = first == Caption("one:apple") ? Caption("two:Apple") : Caption("one:apple");
  const struct {
    const char* name;
    Chord key;
    const std::string& lands_on;
  } steps[] = {
      {"Enter", {"", {}, XK_Return}, second},
      {"Enter at the last wraps", {"", {}, XK_Return}, first},
      {"Shift+Enter wraps back", {"", {XK_Shift_L}, XK_Return}, second},
      {"F3", {"", {}, XK_F3}, first},
      {"Shift+F3", {"", {XK_Shift_L}, XK_F3}, second},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Type(step.key.modifiers, step.key.key);
    EXPECT_TRUE(RunUntil([&] { return form.get_title() == step.lands_on; }));
    // Going from match to match finds the same matches.
    EXPECT_EQ(bar->result().get_text(), "2 matches");
  }
  // A found word leaves the box white; an absent one turns it red.
  const auto colour = [&] {
    int left = 0, top = 0;
    text->translate_coordinates(form, text->get_allocated_width() - 8, text->get_allocated_height() / 2, left, top);
    return test_support::PixelAt(form, left, top);
  };
  const std::uint32_t found_colour = colour();
  Type({XK_Control_L}, XK_a);
  TypeText("pear");
  EXPECT_TRUE(RunUntil([&] { return bar->result().get_text() == FindBar::kNotFound; }));
  EXPECT_TRUE(RunUntil([&] {
    const std::uint32_t shown = colour();
    return shown != found_colour && (shown >> 16) > 0xc0 && ((shown >> 8) & 0xff) < 0x90;
  })) << std::hex
      << colour();
  EXPECT_TRUE(SamePlaces(Allocations(form), layout));

  Type({}, XK_Escape);
  EXPECT_FALSE(bar->get_is_drawable());
  EXPECT_EQ(FocusedControl(form), &form.WebBrowser1.widget());
  test_support::WaitForFrame(form);
  EXPECT_TRUE(SamePlaces(Allocations(form), layout));
  EXPECT_TRUE(boxes_.shown.empty());
}

// The find box's button a screen reader knows by `name`.
Gtk::Widget& ButtonNamed(FindBar& bar, const std::string& name) {
  for (Gtk::Widget* child : bar.get_children())
    if (child->get_accessible()->get_name() == name) return *child;
  throw std::runtime_error("no button " + name);
}

// How the page shows each of its three words: "current" in a strong
// orange, "match" in the other matches' yellow, "-" plain or covered.
std::string HighlightsOf(Form1& form) {
  std::string shown;
  int left = 0, top = 0;
  form.WebBrowser1.widget().translate_coordinates(form, kBananaLeft, 0, left, top);
  for (const auto& banana : kBananas) {
    const auto pixels = test_support::Grab(form, left, top + banana.top, kBananaWidth, kBananaHeight);
    int orange = 0, yellow = 0;
    for (int y = 0; y < pixels->get_height(); ++y) {
      for (int x = 0; x < pixels->get_width(); ++x) {
        const guint8* p = pixels->get_pixels() + y * pixels->get_rowstride() + x * pixels->get_n_channels();
        orange += p[0] > 0xe0 && p[1] > 0x60 && p[1] < 0xb0 && p[2] < 0x60;
        yellow += p[0] > 0xe0 && p[1] > 0xe0 && p[2] < 0x60;
      }
    }
    const int half = kBananaWidth * kBananaHeight / 2;
    shown += std::string(shown.empty() ? "" : " ") + (orange > half ? "current" : yellow > half ? "match" : "-");
  }
  return shown;
}

// Typing a word finds its first match from the top of the page, at any
// pace, and shows that one as the current match, the find box moving off
// it; Enter, F3 and the buttons go on from it, and the one shown current
// stays selected when the box closes.
TEST_F(BrowserKeysTest, FindShowsAsCurrentTheMatchItSelectsAndLeavesItSelected) {
  const struct {
    const char* name;
    bool each_letter_found;
  } paces[] = {{"typed fast", false}, {"each letter found before the next", true}};
  Form1& form = Start(site_->url("/a.html?find"));
  int run = 0;
  for (const auto& pace : paces) {
    SCOPED_TRACE(pace.name);
    Load(form, site_->url("/bananas.html?run=" + std::to_string(run++)));
    FocusPage(form);
    Type({XK_Control_L}, XK_f);
    auto* text = dynamic_cast<Gtk::Entry*>(FocusedControl(form));
    ASSERT_NE(text, nullptr);
    auto* bar = dynamic_cast<FindBar*>(text->get_parent());
    ASSERT_NE(bar, nullptr);
    const std::string word = "banana";
    for (std::size_t typed = 1; typed <= word.size(); ++typed) {
      Type({}, static_cast<KeySym>(word[typed - 1]));
      if (pace.each_letter_found) {
        ASSERT_TRUE(RunUntil([&] { return form.get_title() == Caption("one:" + word.substr(0, typed)); }))
            << form.get_title();
      }
    }
    ASSERT_TRUE(RunUntil([&] { return bar->result().get_text() == "3 matches"; }));
    EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("one:banana"); })) << form.get_title();
    EXPECT_TRUE(RunUntil([&] { return HighlightsOf(form) == "current match match"; })) << HighlightsOf(form);

    const struct {
      const char* name;
      std::function<void()> press;
      const char* lands_on;
      const char* shown;
    } steps[] = {
        {"Enter", [] { Type({}, XK_Return); }, "two:banana", "- current match"},
        {"F3", [] { Type({}, XK_F3); }, "three:banana", "- match current"},
        {"Enter at the last wraps", [] { Type({}, XK_Return); }, "one:banana", "current match match"},
        {"Shift+Enter wraps back", [] { Type({XK_Shift_L}, XK_Return); }, "three:banana", "- match current"},
        {"Shift+F3", [] { Type({XK_Shift_L}, XK_F3); }, "two:banana", "- current match"},
        {"the previous button", [&] { test_support::Click(ButtonNamed(*bar, "Previous match"), 4, 4); }, "one:banana",
         "current match match"},
        {"the next button", [&] { test_support::Click(ButtonNamed(*bar, "Next match"), 4, 4); }, "two:banana",
         "- current match"},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.name);
      step.press();
      EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption(step.lands_on); })) << form.get_title();
      EXPECT_TRUE(RunUntil([&] { return HighlightsOf(form) == step.shown; })) << HighlightsOf(form);
      EXPECT_EQ(bar->result().get_text(), "3 matches");
    }

    // The match shown current is the page's selection, in the page's own
    // colours, once the box is closed.
    Type({}, XK_Escape);
    ASSERT_EQ(FocusedControl(form), &form.WebBrowser1.widget());
    EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("focus two:banana"); })) << form.get_title();
    EXPECT_TRUE(RunUntil([&] { return HighlightsOf(form) == "- - -"; })) << HighlightsOf(form);
  }
}

// The page's width in its own pixels, which it writes into its title.
int PageWidth(Form1& form) {
  const std::string title = form.get_title();
  const std::string prefix = Caption("px ");
  return title.rfind(prefix, 0) == 0 ? std::stoi(title.substr(prefix.size())) : -1;
}

// Whether the page shows at `percent` of its size, `full` pixels wide at 100.
bool ZoomedTo(Form1& form, int full, int percent) {
  return RunUntil([&] { return std::abs(PageWidth(form) - full * 100.0 / percent) <= 1; });
}

TEST_F(BrowserKeysTest, CtrlPlusMinusZeroAndTheWheelZoomThePageAndSayHowMuch) {
  Form1& form = Start(site_->url("/width.html"));
  ASSERT_TRUE(RunUntil([&] { return PageWidth(form) > 0; }));
  const int full = PageWidth(form);
  FocusPage(form);
  const struct {
    const char* name;
    std::function<void()> zoom;
    int percent;
  } steps[] = {
      {"Ctrl+plus",
       [] {
         Type({XK_Control_L, XK_Shift_L}, XK_equal);
       },
       110},
      {"Ctrl+=", [] { Type({XK_Control_L}, XK_equal); }, 120},
      {"Ctrl+keypad plus", [] { Type({XK_Control_L}, XK_KP_Add); }, 133},
      {"Ctrl and the wheel up", [&] { PressMouseButton(form, 4, {XK_Control_L}); }, 150},
      {"Ctrl and the wheel down", [&] { PressMouseButton(form, 5, {XK_Control_L}); }, 133},
      {"Ctrl+minus", [] { Type({XK_Control_L}, XK_minus); }, 120},
      {"Ctrl+0", [] { Type({XK_Control_L}, XK_0); }, 100},
      {"Ctrl+minus below the page's size", [] { Type({XK_Control_L}, XK_minus); }, 90},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.zoom();
    EXPECT_TRUE(ZoomedTo(form, full, step.percent)) << PageWidth(form) << " of " << full;
    EXPECT_EQ(form.StatusBar1.PanelText(1), "Zoom " + std::to_string(step.percent) + "%");
  }
  // The page's status comes back.
  EXPECT_TRUE(RunUntil([&] { return form.StatusBar1.PanelText(1) == "Done"; }));
  // The address box zooms the page too.
  FocusAddressBox(form);
  Type({XK_Control_L}, XK_0);
  EXPECT_TRUE(ZoomedTo(form, full, 100));
}

TEST_F(BrowserKeysTest, PagesOpenAtTheSettingsZoomAndCtrl0GoesBackToIt) {
  settings_.zoom_percent = 150;
  Form1& form = Start(site_->url("/width.html?default"));
  ASSERT_TRUE(RunUntil([&] { return PageWidth(form) > 0; }));
  const int full = static_cast<int>(std::lround(PageWidth(form) * 1.5));
  FocusPage(form);
  Type({XK_Control_L, XK_Shift_L}, XK_equal);
  EXPECT_TRUE(ZoomedTo(form, full, 170));
  Type({XK_Control_L}, XK_0);
  EXPECT_TRUE(ZoomedTo(form, full, 150));
  EXPECT_EQ(form.StatusBar1.PanelText(1), "Zoom 150%");
  Load(form, site_->url("/width.html?next"));
  EXPECT_TRUE(ZoomedTo(form, full, 150));
}

}  // namespace
}  // namespace veloxa

int main(int argc, char** argv) { return veloxa::test_support::RunTestsOnAPrivateDisplay(argc, argv); }
