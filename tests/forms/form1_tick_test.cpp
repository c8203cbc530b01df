// The main window's 200 ms tick and the reload lock.
#include "form1_fixture.h"

#include "browser/module2.h"
#include "core/display_text.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

class Form1TickTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    DefineProbeWindow(KeyOf<Form5>());
    DefineProbeWindow(KeyOf<Form9>());
  }
  void Type(Form1& form, const std::string& text) { form.Combo1.get_entry()->set_text(text); }
};

TEST_F(Form1TickTest, EbayOpensTheItemViewerOnceAndBecomesItem) {
  Form1& form = Start();
  Type(form, "ebay");
  Tick();
  EXPECT_TRUE(Visible(KeyOf<Form9>()));
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "Item");
  windows.Instance(KeyOf<Form9>())->hide();
  Tick();
  EXPECT_FALSE(Visible(KeyOf<Form9>()));
  Type(form, "Ebay");
  Tick();
  EXPECT_TRUE(Visible(KeyOf<Form9>()));
}

TEST_F(Form1TickTest, KeywordsInOtherCasesDoNothing) {
  Form1& form = Start();
  for (const char* text : {"EBAY", "eBay", "ebay ", "Url", "URL ", "uRL"}) {
    Type(form, text);
    Tick();
    EXPECT_EQ(form.Combo1.get_entry()->get_text(), text);
  }
  EXPECT_FALSE(Visible(KeyOf<Form9>()));
  EXPECT_FALSE(Visible(KeyOf<Form5>()));
}

TEST_F(Form1TickTest, UrlShowsTheLocationWindowAgainOnEveryTickWhileTheTextStays) {
  Form1& form = Start();
  Type(form, "url");
  Tick();
  EXPECT_TRUE(Visible(KeyOf<Form5>()));
  windows.Instance(KeyOf<Form5>())->hide();
  Tick();
  EXPECT_TRUE(Visible(KeyOf<Form5>()));
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "url");
  Type(form, "Location");
  windows.Instance(KeyOf<Form5>())->hide();
  Tick();
  EXPECT_FALSE(Visible(KeyOf<Form5>()));
}

TEST_F(Form1TickTest, HomePageEditedByHandReachesHomeWithinOneTick) {
  Form1& form = Start();
  WriteBytes(HomePageFile(), "http://first/\r\nhttp://second/\r\n");
  Tick();
  GoHome(form);
  EXPECT_EQ(web.navigated.back(), "http://second/");
  // A file larger than the state files' bound leaves the home page alone.
  WriteBytes(HomePageFile(), std::string(kStateFileReadLimit, 'x') + "\r\n");
  Tick();
  EXPECT_EQ(form.Label1.get_text(), "http://second/");
  std::filesystem::remove(HomePageFile());
  Tick();
  EXPECT_EQ(form.Label1.get_text(), "http://second/");
}

TEST_F(Form1TickTest, CaptionCarriesThePageTitle) {
  Form1& form = Start();
  Tick();
  EXPECT_EQ(form.get_title(), "[Veloxa 5.0] - ");
  web.location_name = "A page";
  Tick();
  EXPECT_EQ(form.get_title(), "[Veloxa 5.0] - A page");
}

TEST_F(Form1TickTest, APageWithAHugeAddressGetsABoundedCaptionSetOnce) {
  Form1& form = Start();
  Tick();
  int caption_sets = 0, label_sets = 0, text_sets = 0;
  form.property_title().signal_changed().connect([&] { ++caption_sets; });
  form.Label1.property_label().signal_changed().connect([&] { ++label_sets; });
  form.Combo1.get_entry()->property_text().signal_changed().connect([&] { ++text_sets; });
  // A page without a title whose address grew by history.pushState.
  web.location_url = "http://host/?" + std::string(16 * 1024 * 1024, 'q');
  web.location_name = web.location_url;
  Tick();
  EXPECT_EQ(caption_sets, 1);
  EXPECT_LE(form.get_title().bytes(), std::string("[Veloxa 5.0] - ").size() + kDisplayTextLimit + 3);
  EXPECT_EQ(form.get_title().raw().rfind("[Veloxa 5.0] - http://host/?qqq", 0), 0u);
  for (int tick = 0; tick < 10; ++tick) Tick();
  EXPECT_EQ(caption_sets, 1) << "a tick that finds nothing changed sets nothing";
  EXPECT_EQ(label_sets, 0);
  EXPECT_EQ(text_sets, 0);
}

TEST_F(Form1TickTest, ClockShowsTheTimeOfDayWithSeconds) {
  Form1& form = Start();
  clock.SetWall(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000 - 200 / 1000)));
  Tick();
  const std::string shown = form.StatusBar1.PanelText(2);
  auto expected = Glib::DateTime::create_now_local(
                      std::chrono::duration_cast<std::chrono::seconds>(clock.WallNow().time_since_epoch()).count())
                      .format("%H:%M:%S");
  EXPECT_EQ(shown, expected);
}

TEST_F(Form1TickTest, ReloadLockRefreshesEveryIntervalOnceSet) {
  Form1& form = Start();
  form.Toggle1.face().clicked();
  // No interval yet: nothing refreshes.
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_EQ(std::count(web.calls.begin(), web.calls.end(), "Refresh"), 0);

  form.Timer2.SetInterval(5000);
  web.calls.clear();
  for (int i = 0; i < 50; ++i) Tick();  // 10 s
  EXPECT_EQ(std::count(web.calls.begin(), web.calls.end(), "Refresh"), 2);

  form.Toggle1.face().clicked();
  Tick();
  web.calls.clear();
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_EQ(std::count(web.calls.begin(), web.calls.end(), "Refresh"), 0);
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
      {"address hidden", [](Form1& f) { f.mnuPrefHideAdd.activate(); }, true, true, false, true, true, false, true, false},
      {"toolbar hidden", [](Form1& f) { f.mnuPrefHideTool.activate(); }, false, true, true, false, false, true, true, false},
      {"status hidden", [](Form1& f) { f.mnuPrefHideStat.activate(); }, true, true, true, false, true, false, false, true},
      {"standard off", [](Form1& f) { f.mnuPrefToolStand.activate(); }, false, true, true, false, true, false, true, false},
      {"full screen", [](Form1& f) { f.mnuPrefFullS.activate(); }, false, false, false, false, false, false, false, false},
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
    Tick();
    c.arrange(form);
    Tick();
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
