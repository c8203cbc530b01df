// SPDX-License-Identifier: GPL-3.0-or-later
// What the buttons, the address box, the menus and the web view's events of
// the main window do.
#include "browser/state_files.h"
#include "core/address.h"
#include "core/display_text.h"
#include "form1_fixture.h"
#include "support/user_input.h"

#include <gtkmm/container.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

namespace veloxa {
namespace {

class Form1CommandsTest : public BrowserTest {
 protected:
  // The windows Go!'s keywords open, each with a plain window standing in.
  static std::vector<WindowKey> KeywordWindows() {
    return {KeyOf<Form6>(), KeyOf<Form10>(), KeyOf<Form11>(), KeyOf<Form13>(), KeyOf<Form15>()};
  }
  void SetUp() override {
    BrowserTest::SetUp();
    for (WindowKey window : KeywordWindows()) DefineProbeWindow(window);
  }
};

TEST_F(Form1CommandsTest, GoOpensTheKeywordsWindowWithoutNavigating) {
  const std::pair<const char*, WindowKey> keywords[] = {
      {"Options", KeyOf<Form6>()},  {"options", KeyOf<Form6>()},    {"winop", KeyOf<Form10>()},
      {"Corvane", KeyOf<Form11>()}, {"Utilities", KeyOf<Form13>()}, {"utilities", KeyOf<Form13>()},
      {"Trail", KeyOf<Form15>()},   {"trail", KeyOf<Form15>()},
  };
  Form1& form = Start();
  web.navigated.clear();
  for (const auto& [keyword, window] : keywords) {
    SCOPED_TRACE(keyword);
    test_support::Go(form, keyword);
    Pump();
    EXPECT_TRUE(Visible(window));
    EXPECT_EQ(form.Combo1.get_entry()->get_text(), keyword);
    windows.Instance(window)->hide();
  }
  EXPECT_TRUE(web.navigated.empty());
  EXPECT_TRUE(History(form).empty());
}

TEST_F(Form1CommandsTest, GoNavigatesToAnythingElseAsTyped) {
  Form1& form = Start();
  web.navigated.clear();
  for (const char* text : {"OPTIONS", "Winop", "trail ", " Corvane", "example.org", "http://x/a b"}) {
    test_support::Go(form, text);
    Pump();
    EXPECT_EQ(web.navigated.back(), text);
  }
  EXPECT_EQ(web.navigated.size(), 6u);
  for (WindowKey window : KeywordWindows()) EXPECT_FALSE(Visible(window));
}

TEST_F(Form1CommandsTest, EnterInTheAddressBoxClicksGo) {
  Form1& form = Start();
  web.navigated.clear();
  test_support::PasteAddress(form, "http://typed/");
  form.Combo1.get_entry()->grab_focus();
  form.Combo1.get_entry()->activate();
  // A button activated from the keyboard shows itself pressed briefly
  // before it clicks.
  PumpUntil([&] { return !web.navigated.empty(); });
  EXPECT_EQ(web.navigated, std::vector<std::string>{"http://typed/"});
}

TEST_F(Form1CommandsTest, AKeywordWhoseWindowTheProgramLacksOpensNothing) {
  windows.Define(KeyOf<Form15>(), nullptr);
  Form1& form = Start();
  web.navigated.clear();
  test_support::Go(form, "trail");
  Pump();
  EXPECT_TRUE(web.navigated.empty());
}

TEST_F(Form1CommandsTest, GoUrlNavigatesWithoutTestingKeywords) {
  Form1& form = Start();
  test_support::PasteAddress(form, "winop");
  form.mnuFileGoURL.activate();
  EXPECT_EQ(web.navigated.back(), "winop");
  EXPECT_FALSE(Visible(KeyOf<Form10>()));
}

TEST_F(Form1CommandsTest, FinishedDocumentsAppendToTheHistoryAndLeaveTheText) {
  Form1& form = Start();
  test_support::PasteAddress(form, "typed");
  web.Finish("http://a/");
  web.Finish("http://a/");
  web.Finish("http://b/");
  EXPECT_EQ(History(form), (std::vector<std::string>{"http://a/", "http://a/", "http://b/"}));
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "typed");
}

TEST_F(Form1CommandsTest, OnlyAPickFromTheListNavigates) {
  Form1& form = Start();
  web.Finish("http://a/");
  web.Finish("http://b/");
  web.navigated.clear();
  test_support::PasteAddress(form, "http://typed/");
  EXPECT_TRUE(web.navigated.empty());
  form.Combo1.set_active(0);
  EXPECT_EQ(web.navigated, std::vector<std::string>{"http://a/"});
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "http://a/");
}

TEST_F(Form1CommandsTest, PickingTheSameEntryAgainNavigatesAgain) {
  Form1& form = Start();
  web.Finish("http://p1/");
  web.navigated.clear();
  form.Combo1.set_active(0);
  web.Finish("http://p2/");  // a link followed in the page
  form.Combo1.set_active(0);
  EXPECT_EQ(web.navigated, (std::vector<std::string>{"http://p1/", "http://p1/"}));
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "http://p1/");
}

TEST_F(Form1CommandsTest, AnAddressLongerThanAnyKeptIsNeitherOpenedNorListed) {
  // The address box holds no more than 65535 characters; a home page of
  // any length can be written into its file.
  const std::string longest = "http://x/?" + std::string(kMaxAddressLength - 10, 'q');
  const std::string too_long = longest + "q";
  Form1& form = Start();
  web.navigated.clear();
  WriteBytes(HomePageFile(), too_long + "\r\n");
  Pump();
  form.Command6.face().clicked();
  EXPECT_TRUE(web.navigated.empty());
  WriteBytes(HomePageFile(), longest + "\r\n");
  Pump();
  form.Command6.face().clicked();
  EXPECT_EQ(web.navigated.size(), 1u);
  web.Finish(too_long);
  EXPECT_TRUE(History(form).empty());
  web.Finish(longest);
  EXPECT_EQ(History(form).size(), 1u);
}

TEST_F(Form1CommandsTest, AHugeStatusTextIsBounded) {
  Form1& form = Start();
  web.signal_status_text_change.emit("http://hovered/?" + std::string(10 * 1024 * 1024, 'q'));
  const std::string shown = form.StatusBar1.PanelText(1);
  EXPECT_EQ(shown.rfind("http://hovered/?qq", 0), 0u);
  EXPECT_LE(shown.size(), kDisplayTextLimit + 3);
}

TEST_F(Form1CommandsTest, NavigationButtonsAndMenusReachTheWebView) {
  Form1& form = Start();
  struct Row {
    std::function<void()> click;
    const char* call;
  };
  const Row rows[] = {
      {[&] { form.Command2.face().clicked(); }, "GoBack"},
      {[&] { form.mnuActionsBack.activate(); }, "GoBack"},
      {[&] { form.Command3.face().clicked(); }, "GoForward"},
      {[&] { form.mnuActionsForward.activate(); }, "GoForward"},
      {[&] { form.Command4.face().clicked(); }, "Stop"},
      {[&] { form.mnuActionsStop.activate(); }, "Stop"},
      {[&] { form.Command5.face().clicked(); }, "Refresh"},
      {[&] { form.mnuActionsRefresh.activate(); }, "Refresh"},
      {[&] { form.Command6.face().clicked(); }, "Navigate Label1"},
      {[&] { form.mnuActionsHome.activate(); }, "Navigate Label1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    web.calls.clear();
    row.click();
    EXPECT_EQ(web.calls, std::vector<std::string>{row.call});
  }
  // No earlier or later page: nothing is shown.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form1CommandsTest, SearchesAndLinksGoToTheirSites) {
  Form1& form = Start();
  const SiteUrls& urls = settings.urls;
  const std::pair<Gtk::MenuItem*, std::string> rows[] = {
      {&form.mnuSearchAltavista, urls.AltavistaSearch},
      {&form.mnuSearchNetfind, urls.NetfindSearch},
      {&form.mnuSearchWebCrawler, urls.WebCrawlerSearch},
      {&form.mnuSearchYahoo, urls.YahooSearch},
      {&form.mnuLinksCorvane, urls.MakerSite},
      {&form.mnuLinksMicro, urls.MicrosoftSite},
      {&form.mnuLinksBrightfen, urls.BrightfenSite},
      {&form.mnuLinksWin, urls.WinfilesSite},
      {&form.mnuLinksDown, urls.DownloadSite},
  };
  test_support::PasteAddress(form, "left alone");
  for (const auto& [item, address] : rows) {
    item->activate();
    EXPECT_EQ(web.navigated.back(), address);
  }
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "left alone");
  EXPECT_NE(urls.NetfindSearch.find("/netfind/"), std::string::npos);
}

TEST_F(Form1CommandsTest, GoArrowPopsUpTheLinksWithoutTouchingTheAddress) {
  Form1& form = Start();
  test_support::PasteAddress(form, "typed");
  form.Command1.arrow()->clicked();
  Pump();
  Gtk::Menu* links = form.mnuLinks.get_submenu();
  EXPECT_TRUE(links->get_visible());
  EXPECT_TRUE(web.navigated.size() == 1);  // only the start-up navigation
  form.mnuLinksBrightfen.activate();
  links->popdown();
  EXPECT_EQ(web.navigated.back(), settings.urls.BrightfenSite);
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "typed");
}

TEST_F(Form1CommandsTest, PrintFocusesTheWebViewThenSendsCtrlP) {
  Form1& form = Start();
  form.Combo1.get_entry()->grab_focus();
  web.calls.clear();
  form.mnuFilePrint.activate();
  EXPECT_EQ(web.calls, std::vector<std::string>{"SetFocus"});
  EXPECT_EQ(keys.sent, std::vector<std::string>{"^p"});
  EXPECT_EQ(form.get_focus(), &web.widget());
}

TEST_F(Form1CommandsTest, ReloadButtonLatchesAndFocusesTheWebView) {
  Form1& form = Start();
  form.Combo1.get_entry()->grab_focus();
  form.Toggle1.face().clicked();
  EXPECT_TRUE(form.Toggle1.Value());
  EXPECT_EQ(form.get_focus(), &web.widget());
  form.Toggle1.face().clicked();
  EXPECT_FALSE(form.Toggle1.Value());
}

TEST_F(Form1CommandsTest, UsingVeloxaShowsItsHelpText) {
  Form1& form = Start();
  form.mnuHelpUsing.activate();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "There's nothing to it.  Just type the Internet Address in the text box, and hit go!");
  EXPECT_EQ(boxes.shown[0].title, "Help");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
}

TEST_F(Form1CommandsTest, StatusTextGoesToTheFirstPanel) {
  Form1& form = Start();
  web.signal_status_text_change.emit("http://hovered/");
  EXPECT_EQ(form.StatusBar1.PanelText(1), "http://hovered/");
  web.signal_status_text_change.emit("");
  EXPECT_EQ(form.StatusBar1.PanelText(1), "");
}

// The text of a tooltip the program shows now, or "" when none is shown.
std::string TooltipShown() {
  std::function<std::string(Gtk::Widget&)> label_in = [&](Gtk::Widget& widget) -> std::string {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) return label->get_text();
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
      for (Gtk::Widget* child : container->get_children())
        if (std::string text = label_in(*child); !text.empty()) return text;
    return "";
  };
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_window_type() == Gtk::WINDOW_POPUP && window->get_mapped())
      if (std::string text = label_in(*window); !text.empty()) return text;
  return "";
}

// A status text too long for its panel is cut off there; resting the
// pointer on it shows it whole. A text that fits shows no tooltip.
TEST_F(Form1CommandsTest, AStatusTextCutOffShowsWholeUnderThePointer) {
  Form1& form = Start();
  const std::string reason =
      "Could not open the mail program: Operation not supported, and no program for mailto: addresses is set";
  web.signal_status_text_change.emit(reason);
  test_support::WaitForFrame(form);
  test_support::PointAt(form.StatusBar1, 20, form.StatusBar1.get_allocated_height() / 2);
  EXPECT_TRUE(test_support::RunUntil([&] { return TooltipShown() == reason; })) << TooltipShown();

  test_support::PointAt(form.Combo1);
  web.signal_status_text_change.emit("Done");
  test_support::WaitForFrame(form);
  test_support::PointAt(form.StatusBar1, 20, form.StatusBar1.get_allocated_height() / 2);
  test_support::RunUntil([] { return false; }, std::chrono::milliseconds(1500));
  EXPECT_EQ(TooltipShown(), "");
}

// Opened again, the find box shows the last word selected: the first key
// typed replaces it, and the first Enter looks for it again from where the
// user left the page before going on from match to match.
TEST_F(Form1CommandsTest, TheFindBoxOpenedAgainLooksForItsWordAtTheFirstEnter) {
  Form1& form = Start();
  test_support::PressKey(form, GDK_KEY_f, Gdk::CONTROL_MASK);
  test_support::TypeText(form, "ab");
  test_support::PressKey(form, GDK_KEY_Escape);
  web.calls.clear();

  test_support::PressKey(form, GDK_KEY_f, Gdk::CONTROL_MASK);
  EXPECT_EQ(web.calls, std::vector<std::string>{});
  test_support::PressKey(form, GDK_KEY_Return);
  test_support::PressKey(form, GDK_KEY_Return);
  EXPECT_EQ(web.calls, (std::vector<std::string>{"Find ab", "FindNext"}));

  test_support::PressKey(form, GDK_KEY_Escape);
  test_support::PressKey(form, GDK_KEY_f, Gdk::CONTROL_MASK);
  web.calls.clear();
  test_support::TypeText(form, "c");
  EXPECT_EQ(web.calls.back(), "Find c");
}

TEST_F(Form1CommandsTest, ProgressSetsMaxThenValueAndSkipsEachRefusedOne) {
  struct Step {
    int progress, full_scale, max, value;
  };
  const Step steps[] = {
      {50, 200, 200, 50},                         // both taken
      {150, 1000, 1000, 150}, {10, 0, 1000, 10},  // full scale 0 refused, value still set
      {-1, 100, 100, 10},                         // progress outside the new scale refused
      {500, 100, 100, 10},                        // progress above the scale refused
      {100, 100, 100, 100},   {0, 50, 100, 0},    // max below the current value refused, value then taken
  };
  Form1& form = Start();
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.progress) + "/" + std::to_string(step.full_scale));
    web.signal_progress_change.emit(step.progress, step.full_scale);
    EXPECT_EQ(form.ProgressBar1.Max(), step.max);
    EXPECT_EQ(form.ProgressBar1.Value(), step.value);
  }
}

TEST_F(Form1CommandsTest, ExitEndsTheProgramAndNotepadAboutAndOptionsOpenTheirWindows) {
  Form1& form = Start();
  form.mnuFIleNotepad.activate();
  form.mnuHelpAbout.activate();
  form.mnuPrefInternet.activate();
  EXPECT_TRUE(Visible(KeyOf<form14>()));
  EXPECT_TRUE(Visible(KeyOf<Form2>()));
  EXPECT_TRUE(Visible(KeyOf<Form4>()));
  form.mnuFileExit.activate();
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace veloxa
