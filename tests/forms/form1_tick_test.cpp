// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window keeps in step with its causes: the keywords typed
// into the address box, the caption, the home page, the Preferences items,
// the clock, and the reload lock. Each effect is there as soon as its cause
// has been handled, with no time passing on the window's clock, unless a
// case says otherwise.
#include "browser/module2.h"
#include "core/display_text.h"
#include "core/text_file.h"
#include "form1_fixture.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

using test_support::PressKey;
using test_support::TypeAddress;

class Form1TickTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    DefineProbeWindow(KeyOf<Form5>());
    DefineProbeWindow(KeyOf<Form9>());
  }
  std::string Address(Form1& form) { return form.Combo1.get_entry()->get_text(); }
  void Hide(WindowKey window) {
    if (Form* shown = windows.Instance(window)) shown->hide();
    Pump();
  }
  int Refreshes() const { return static_cast<int>(std::count(web.calls.begin(), web.calls.end(), "Refresh")); }
};

TEST_F(Form1TickTest, TypedKeywordsOpenTheirWindowsAtTheirLastKey) {
  Form1& form = Start();
  TypeAddress(form, "ebay");
  EXPECT_TRUE(Visible(KeyOf<Form9>()));
  EXPECT_EQ(Address(form), "Item");
  // "Item" is no keyword: the viewer opens once.
  Hide(KeyOf<Form9>());
  Elapse(1000);
  EXPECT_FALSE(Visible(KeyOf<Form9>()));
  TypeAddress(form, "Ebay");
  EXPECT_TRUE(Visible(KeyOf<Form9>()));
  EXPECT_EQ(Address(form), "Item");

  TypeAddress(form, "url");
  EXPECT_TRUE(Visible(KeyOf<Form5>()));
  EXPECT_EQ(Address(form), "url");
}

TEST_F(Form1TickTest, KeywordsInOtherCasesDoNothing) {
  Form1& form = Start();
  for (const char* text : {"EBAY", "eBay", "Url", "uRL"}) TypeAddress(form, text);
  // Pasted whole: the text never reads a keyword on the way.
  for (const char* text : {"ebay ", "URL ", " url"}) form.Combo1.get_entry()->set_text(text);
  Elapse(1000);
  EXPECT_EQ(Address(form), " url");
  EXPECT_FALSE(Visible(KeyOf<Form9>()));
  EXPECT_FALSE(Visible(KeyOf<Form5>()));
}

TEST_F(Form1TickTest, TheLocationWindowComesBackWhileTheAddressBoxHoldsItsKeyword) {
  Form1& form = Start();
  TypeAddress(form, "URL");
  ASSERT_TRUE(Visible(KeyOf<Form5>()));
  for (int time = 0; time < 3; ++time) {
    Hide(KeyOf<Form5>());
    Elapse(0);
    EXPECT_TRUE(Visible(KeyOf<Form5>())) << "hidden time " << time;
  }
  EXPECT_EQ(Address(form), "URL");

  TypeAddress(form, "Location");
  Hide(KeyOf<Form5>());
  Elapse(1000);
  EXPECT_FALSE(Visible(KeyOf<Form5>()));
  // The keyword typed again shows it again, and keeps it shown.
  TypeAddress(form, "url");
  EXPECT_TRUE(Visible(KeyOf<Form5>()));
  Hide(KeyOf<Form5>());
  Elapse(0);
  EXPECT_TRUE(Visible(KeyOf<Form5>()));
}

TEST_F(Form1TickTest, AHomePageWrittenByAnotherProgramReachesHomeAtOnce) {
  // The drive folder does not exist when the window starts: the file's
  // folder is made after it.
  Form1& form = Start();
  WriteBytes(HomePageFile(), "http://first/\r\nhttp://second/\r\n");
  Pump();
  GoHome(form);
  EXPECT_EQ(web.navigated.back(), "http://second/");
  // Replaced by a rename, as careful writers do.
  ASSERT_TRUE(WriteLineAtomically(HomePageFile(), "http://third/").ok());
  Pump();
  GoHome(form);
  EXPECT_EQ(web.navigated.back(), "http://third/");
  // A file larger than the state files' bound, or none, leaves it alone.
  WriteBytes(HomePageFile(), std::string(kStateFileReadLimit, 'x') + "\r\n");
  Pump();
  EXPECT_EQ(form.Label1.get_text(), "http://third/");
  std::filesystem::remove(HomePageFile());
  Pump();
  EXPECT_EQ(form.Label1.get_text(), "http://third/");
  // The whole folder made anew.
  std::filesystem::remove_all(HomePageFile().parent_path());
  Pump();
  WriteBytes(HomePageFile(), "http://fourth/\r\n");
  Pump();
  EXPECT_EQ(form.Label1.get_text(), "http://fourth/");
}

TEST_F(Form1TickTest, CaptionCarriesThePageTitle) {
  Form1& form = Start();
  EXPECT_EQ(form.get_title(), "[Veloxa 5.0] - ");
  web.ChangeTitle("A page");
  EXPECT_EQ(form.get_title(), "[Veloxa 5.0] - A page");
  web.Finish("http://b/", "Another page");
  EXPECT_EQ(form.get_title(), "[Veloxa 5.0] - Another page");
}

TEST_F(Form1TickTest, APageWithAHugeAddressGetsABoundedCaptionSetOnce) {
  Form1& form = Start();
  int caption_sets = 0, label_sets = 0, text_sets = 0;
  form.property_title().signal_changed().connect([&] { ++caption_sets; });
  form.Label1.property_label().signal_changed().connect([&] { ++label_sets; });
  form.Combo1.get_entry()->property_text().signal_changed().connect([&] { ++text_sets; });
  // A page without a title whose address grew by history.pushState.
  web.location_url = "http://host/?" + std::string(16 * 1024 * 1024, 'q');
  web.ChangeTitle(web.location_url);
  EXPECT_EQ(caption_sets, 1);
  EXPECT_LE(form.get_title().bytes(), std::string("[Veloxa 5.0] - ").size() + kDisplayTextLimit + 3);
  EXPECT_EQ(form.get_title().raw().rfind("[Veloxa 5.0] - http://host/?qqq", 0), 0u);
  // Told the same again, and left alone for a while, it sets nothing.
  for (int time = 0; time < 10; ++time) web.signal_title_change.emit(web.location_name);
  Elapse(10 * 1000);
  EXPECT_EQ(caption_sets, 1);
  EXPECT_EQ(label_sets, 0);
  EXPECT_EQ(text_sets, 0);
}

TEST_F(Form1TickTest, TheClockTurnsOverOnTheSecond) {
  // 850 ms into a second when the window opens.
  const std::time_t first = 1700000000;
  clock.SetWall(std::chrono::system_clock::from_time_t(first) + std::chrono::milliseconds(850));
  Form1& form = Start();
  const auto shown = [](std::time_t second) {
    return std::string(Glib::DateTime::create_now_local(second).format("%H:%M:%S"));
  };
  EXPECT_EQ(form.StatusBar1.PanelText(2), shown(first));
  Elapse(149);
  EXPECT_EQ(form.StatusBar1.PanelText(2), shown(first));
  Elapse(1);
  EXPECT_EQ(form.StatusBar1.PanelText(2), shown(first + 1));
  for (std::time_t second = first + 2; second < first + 5; ++second) {
    Elapse(999);
    EXPECT_EQ(form.StatusBar1.PanelText(2), shown(second - 1));
    Elapse(1);
    EXPECT_EQ(form.StatusBar1.PanelText(2), shown(second));
  }
}

TEST_F(Form1TickTest, ReloadLockRefreshesEveryIntervalFromItsPress) {
  Form1& form = Start();
  form.Toggle1.face().clicked();
  // No interval yet: nothing refreshes.
  Elapse(10 * 1000);
  EXPECT_EQ(Refreshes(), 0);
  form.Toggle1.face().clicked();

  form.Timer2.SetInterval(5000);
  Elapse(1234);
  form.Toggle1.face().clicked();
  Elapse(4999);
  EXPECT_EQ(Refreshes(), 0);
  Elapse(1);
  EXPECT_EQ(Refreshes(), 1);
  Elapse(5000);
  EXPECT_EQ(Refreshes(), 2);

  form.Toggle1.face().clicked();
  Elapse(10 * 1000);
  EXPECT_EQ(Refreshes(), 2);
}

struct BarCase {
  const char* name;
  std::function<void(Form1&)> arrange;
  bool standard_checked, standard_enabled;
  bool hide_add, show_add, hide_tool, show_tool, hide_stat, show_stat;
};

TEST_F(Form1TickTest, PreferencesItemsFollowTheBars) {
  const BarCase cases[] = {
      {"start", [](Form1&) {}, true, true, true, false, true, false, true, false},
      {"address hidden", [](Form1& f) { f.mnuPrefHideAdd.activate(); }, true, true, false, true, true, false, true,
       false},
      {"toolbar hidden", [](Form1& f) { f.mnuPrefHideTool.activate(); }, false, true, true, false, false, true, true,
       false},
      {"status hidden", [](Form1& f) { f.mnuPrefHideStat.activate(); }, true, true, true, false, true, false, false,
       true},
      {"standard off", [](Form1& f) { f.mnuPrefToolStand.activate(); }, false, true, true, false, true, false, true,
       false},
      {"full screen", [](Form1& f) { f.mnuPrefFullS.activate(); }, false, false, false, false, false, false, false,
       false},
      {"full screen and back",
       [](Form1& f) {
         f.mnuPrefHideAdd.activate();
         f.mnuPrefFullS.activate();
         f.mnuPrefFullS.activate();
       },
       true, true, true, false, true, false, true, false},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Form1& form = Start();
    c.arrange(form);
    EXPECT_EQ(form.mnuPrefToolStand.Checked(), c.standard_checked);
    EXPECT_EQ(form.mnuPrefToolStand.get_sensitive(), c.standard_enabled);
    EXPECT_EQ(form.mnuPrefHideAdd.get_sensitive(), c.hide_add);
    EXPECT_EQ(form.mnuPrefShowAdd.get_sensitive(), c.show_add);
    EXPECT_EQ(form.mnuPrefHideTool.get_sensitive(), c.hide_tool);
    EXPECT_EQ(form.mnuPrefShowTool.get_sensitive(), c.show_tool);
    EXPECT_EQ(form.mnuPrefHideStat.get_sensitive(), c.hide_stat);
    EXPECT_EQ(form.mnuPrefShowStat.get_sensitive(), c.show_stat);
    windows.Unload<Form1>();
    Pump();
  }
}

}  // namespace
}  // namespace veloxa
