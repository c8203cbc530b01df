// SPDX-License-Identifier: GPL-3.0-or-later
// The optimizer screen: two timed counts, three boxes, and the end of the
// program, with nothing on the machine touched.
#include "form1_fixture.h"
#include "support/layout_check.h"
#include "support/user_input.h"

#include <glibmm/miscutils.h>

#include <map>

namespace veloxa {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFatalError =
    "Error 403.  Componets needed for Windows to run have been deleted.  You need to reinstall Windows 95.";

// Every file below the folder with its content.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "<folder>";
  return files;
}

class OptimizerTest : public BrowserTest {
 protected:
  // Returns once the window has been laid out and drawn again.
  static void Settle(Gtk::Widget& window) {
    int frames = 0;
    const guint counting = window.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
      ++frames;
      return true;
    });
    window.queue_draw();
    PumpUntil([&] { return frames >= 2; });
    window.remove_tick_callback(counting);
  }
  Form10& Open() {
    Form1& form = windows.Instance<Form1>() ? *windows.Instance<Form1>() : Start();
    form.Combo1.get_entry()->set_text("winop");
    form.Command1.face().clicked();
    Form10* optimizer = windows.Instance<Form10>();
    PumpUntil([&] { return optimizer->get_mapped(); });
    return *optimizer;
  }
  // Every text Label2 has shown, in order.
  void RecordLabel2(Form10& optimizer) {
    optimizer.Label2.property_label().signal_changed().connect(
        [this, &optimizer] { label2.push_back(optimizer.Label2.get_text()); });
  }
  // Runs the first count and closes its box.
  void FirstCount(Form10& optimizer) {
    optimizer.Command1.clicked();
    clock.Advance(99 * 100);
  }

  std::vector<std::string> label2;
};

TEST_F(OptimizerTest, OpensReadyWithEnterOnBeginAndRefusesToClose) {
  Form10& optimizer = Open();
  EXPECT_EQ(optimizer.get_title(), "Windows Optimizer");
  EXPECT_FALSE(optimizer.get_deletable());
  EXPECT_TRUE(optimizer.get_skip_taskbar_hint());
  EXPECT_TRUE(optimizer.get_icon());
  EXPECT_EQ(optimizer.Label1.get_text(),
            "To begin optimizing your system, click Begin Optimization.  The process should take about 1 "
            "minute, and improve your system's performance.");
  EXPECT_FALSE(optimizer.ProgressBar1.get_visible());
  EXPECT_FALSE(optimizer.Image1.get_visible());
  EXPECT_EQ(optimizer.Label2.get_text(), "");
  EXPECT_EQ(optimizer.Label3.get_text(), "");
  EXPECT_EQ(optimizer.get_focus(), &optimizer.Command1);

  test_support::PressCloseBox(optimizer);
  Pump();
  EXPECT_EQ(windows.Instance<Form10>(), &optimizer);
  EXPECT_TRUE(optimizer.get_visible());

  // Enter presses the default button.
  test_support::PressKey(optimizer, GDK_KEY_Return);
  PumpUntil([&] { return !optimizer.Command1.get_sensitive(); });
  EXPECT_EQ(optimizer.Label3.get_text(), "Optimizing...");
  EXPECT_TRUE(optimizer.ProgressBar1.get_visible());
  EXPECT_TRUE(optimizer.Timer1.Enabled());
}

// What a user sees of the layout: each control where the window's layout
// puts it, as large as the layout makes it, with its caption whole; the
// labels that size themselves hold their captions, Label3 about its middle.
TEST_F(OptimizerTest, ControlsHaveExactlyTheirTwipPlacesAndTheirCaptionsFit) {
  Form10& optimizer = Open();
  optimizer.Command1.clicked();
  clock.Advance(100);
  const std::vector<test_support::Place> places = {
      {"Label1", &optimizer.Label1, 0, 0, 4455, 615},
      {"ProgressBar1", &optimizer.ProgressBar1, 0, 720, 4335, 255},
      {"Command1", &optimizer.Command1, 1680, 1080, 1215, 495},
  };
  Gtk::Widget& client = *optimizer.Command1.get_parent();
  test_support::ExpectClientArea(client, 4575, 1590);
  Settle(optimizer);
  test_support::ExpectPlaces(client, places);
  EXPECT_TRUE(test_support::CaptionFits(optimizer.Label1));
  EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(optimizer.Command1.get_child())));
  for (Gtk::Label* label : {&optimizer.Label2, &optimizer.Label3}) {
    SCOPED_TRACE(label->get_text());
    EXPECT_TRUE(test_support::CaptionFits(*label));
  }
  const test_support::Box label2 = test_support::PlaceIn(optimizer.Label2, client);
  const test_support::Box label3 = test_support::PlaceIn(optimizer.Label3, client);
  EXPECT_EQ(label2.x, TwipsToPixels(4080));
  EXPECT_EQ(label2.y, TwipsToPixels(1080));
  EXPECT_NEAR(label3.x + label3.width / 2.0, TwipsToPixels(3480 + 75 / 2), 1.0);
  EXPECT_LE(label3.x + label3.width, label2.x) << "Optimizing... runs into the percentage";
  EXPECT_FALSE(optimizer.Image1.get_is_drawable()) << "the picture shows only later";

  // In the second count the picture shows at its place over Label1's corner.
  clock.Advance(98 * 100);
  Settle(optimizer);
  EXPECT_TRUE(optimizer.Image1.get_is_drawable());
  EXPECT_EQ(test_support::PlaceIn(optimizer.Image1, client),
            (test_support::Box{TwipsToPixels(3840), TwipsToPixels(120), TwipsToPixels(480), TwipsToPixels(480)}));
  EXPECT_TRUE(test_support::CaptionFits(optimizer.Label1));
}

TEST_F(OptimizerTest, TheFirstCountShows99PercentThen100UnderItsOneBox) {
  Form10& optimizer = Open();
  RecordLabel2(optimizer);
  optimizer.Command1.clicked();
  EXPECT_FALSE(optimizer.Command1.get_sensitive());
  clock.Advance(98 * 100);
  EXPECT_EQ(optimizer.Label2.get_text(), "98%");
  EXPECT_EQ(optimizer.ProgressBar1.Value(), 98);
  ASSERT_EQ(label2.size(), 98u);
  EXPECT_EQ(label2.front(), "1%");

  std::string shown_under_box;
  boxes.while_open = [&] {
    shown_under_box = optimizer.Label2.get_text();
    // A minute with the box open: no tick, no second box.
    clock.Advance(60 * 1000);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(optimizer.ProgressBar1.Value(), 99);
    boxes.while_open = nullptr;
  };
  clock.Advance(100);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Optimization complete.");
  EXPECT_EQ(boxes.shown[0].title, "Status");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(shown_under_box, "100");
  EXPECT_EQ(std::vector<std::string>(label2.end() - 2, label2.end()), (std::vector<std::string>{"99%", "100"}));
  EXPECT_FALSE(optimizer.Timer1.Enabled());
  EXPECT_TRUE(optimizer.Command1.get_visible());
  EXPECT_FALSE(optimizer.Command1.get_sensitive());
}

TEST_F(OptimizerTest, TheSecondCountRunsFrom1To100PercentUnderDeletingWindows95) {
  Form10& optimizer = Open();
  FirstCount(optimizer);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(optimizer.Label1.get_text(), "Deleting Windows 95...");
  const Pango::FontDescription font = optimizer.Label1.get_style_context()->get_font(Gtk::STATE_FLAG_NORMAL);
  EXPECT_EQ(font.get_size(), 14 * PANGO_SCALE);
  EXPECT_EQ(font.get_weight(), Pango::WEIGHT_BOLD);
  EXPECT_TRUE(optimizer.Image1.get_visible());
  EXPECT_EQ(optimizer.ProgressBar1.Value(), 0);

  RecordLabel2(optimizer);
  int highest = 0;
  optimizer.ProgressBar1.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
    highest = std::max(highest, optimizer.ProgressBar1.Value());
    return false;
  });
  std::string shown_under_box;
  bool visible_under_box = false;
  boxes.while_open = [&] {
    shown_under_box = optimizer.Label2.get_text();
    visible_under_box = optimizer.get_visible();
    clock.Advance(1000);
  };
  clock.Advance(1);
  EXPECT_EQ(label2.front(), "1%");
  EXPECT_EQ(optimizer.Label3.get_text(), "Deleting...");
  clock.Advance(200);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "Windows 95 has been deleted!");
  EXPECT_EQ(boxes.shown[1].title, "Ha Ha Ha Ha Ha!");
  EXPECT_EQ(boxes.shown[1].icon, MsgIcon::None);
  EXPECT_EQ(shown_under_box, "100%");
  EXPECT_TRUE(visible_under_box);
  ASSERT_EQ(label2.size(), 100u) << "1% to 100%";
  EXPECT_EQ(label2.back(), "100%");
  EXPECT_EQ(optimizer.ProgressBar1.Value(), 100);
  EXPECT_LE(highest, 100);
  EXPECT_FALSE(optimizer.get_visible());
  EXPECT_FALSE(optimizer.Timer2.Enabled());
}

TEST_F(OptimizerTest, ThreeSecondsAfterHidingTheFatalErrorEndsTheProgramTouchingNothing) {
  WriteBytes(HomePageFile(), "http://home/\r\n");
  WriteBytes(LastAddressFile(), "http://last/\r\n");
  const fs::path settings_folder = fs::path(Glib::get_user_config_dir()) / "veloxa";
  WriteBytes(settings_folder / "veloxa.ini", "[SiteUrls]\n");
  Start();
  web.location_url = "http://now-shown/";
  const auto drive_c = Snapshot(DriveCRoot());
  const auto settings_files = Snapshot(settings_folder);

  Form10& optimizer = Open();
  FirstCount(optimizer);
  clock.Advance(100);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_FALSE(optimizer.get_visible());

  bool main_window_under_box = false;
  boxes.while_open = [&] { main_window_under_box = windows.Instance<Form1>()->get_visible(); };
  clock.Advance(2999);
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(quits, 0);
  clock.Advance(1);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].text, kFatalError);
  EXPECT_EQ(boxes.shown[2].title, "Fatal Error");
  EXPECT_EQ(boxes.shown[2].icon, MsgIcon::Critical);
  EXPECT_TRUE(main_window_under_box);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(windows.ended());
  clock.Advance(10 * 1000);
  EXPECT_EQ(boxes.shown.size(), 3u);

  EXPECT_EQ(ReadBytes(LastAddressFile()), "http://last/\r\n");
  EXPECT_EQ(Snapshot(DriveCRoot()), drive_c);
  EXPECT_EQ(Snapshot(settings_folder), settings_files);
}

TEST_F(OptimizerTest, TheKeywordAgainNeitherRestartsNorChangesTheSequence) {
  Form10& optimizer = Open();
  optimizer.Command1.clicked();
  clock.Advance(40 * 100);
  EXPECT_EQ(&Open(), &optimizer);
  EXPECT_EQ(optimizer.ProgressBar1.Value(), 40);
  EXPECT_FALSE(optimizer.Command1.get_sensitive());

  clock.Advance(59 * 100 + 101);
  ASSERT_FALSE(optimizer.get_visible());
  // Shown again while hidden, it stays as it was and the end still comes.
  EXPECT_EQ(&Open(), &optimizer);
  EXPECT_EQ(optimizer.Label2.get_text(), "100%");
  clock.Advance(3000);
  EXPECT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace veloxa
