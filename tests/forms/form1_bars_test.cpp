// SPDX-License-Identifier: GPL-3.0-or-later
// The Preferences menu's bar commands and the full-screen switch.
#include "form1_fixture.h"
#include "support/layout_probes.h"
#include "support/user_input.h"

#include <cairomm/surface.h>
#include <gtkmm/entry.h>

#include <cstdint>

namespace veloxa {
namespace {

class Form1LayoutsTest : public BrowserTest {
 protected:
  Form1& form() { return *windows.Instance<Form1>(); }
  std::vector<bool> Buttons() {
    std::vector<bool> shown;
    for (ToolbarButton* b : {&form().Command1, &form().Command2, &form().Command3, &form().Command4, &form().Command5,
                             &form().Command6, &form().Toggle1})
      shown.push_back(b->get_visible());
    return shown;
  }
};

// A full bar is drawn over its whole height, as the old bar was, not as a
// line across its middle.
TEST_F(Form1LayoutsTest, AFullProgressBarFillsItsWholeHeight) {
  Form1& f = Start();
  f.ProgressBar1.show();
  ASSERT_TRUE(f.ProgressBar1.SetValue(f.ProgressBar1.Max()));
  int frames = 0;
  const guint counting = f.ProgressBar1.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
    ++frames;
    return true;
  });
  f.ProgressBar1.queue_draw();
  test_support::RunUntil([&] { return frames >= 2; });
  f.ProgressBar1.remove_tick_callback(counting);
  const int width = f.ProgressBar1.get_allocated_width(), height = f.ProgressBar1.get_allocated_height();
  ASSERT_EQ(height, TwipsToPixels(225));
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  {
    auto cr = Cairo::Context::create(surface);
    cr->set_source_rgb(1, 0, 1);
    cr->paint();
    gtk_widget_draw(GTK_WIDGET(f.ProgressBar1.gobj()), cr->cobj());
  }
  surface->flush();
  const auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(surface->get_data() + y * surface->get_stride())[x] & 0xffffff;
  };
  const std::uint32_t middle = pixel(width / 2, height / 2);
  EXPECT_NE(middle, 0xff00ffu) << "the bar is drawn";
  EXPECT_EQ(pixel(width / 2, 2), middle) << "near the top";
  EXPECT_EQ(pixel(width / 2, height - 3), middle) << "near the bottom";
}

TEST_F(Form1LayoutsTest, FullScreenHidesTheBarsAndMovesOnlyTheWebView) {
  Form1& f = Start();
  f.mnuPrefFullS.activate();
  EXPECT_TRUE(f.mnuPrefFullS.Checked());
  EXPECT_EQ(Buttons(), std::vector<bool>(7, false));
  EXPECT_FALSE(f.Combo1.get_visible());
  EXPECT_FALSE(f.StatusBar1.get_visible());
  EXPECT_FALSE(f.ProgressBar1.get_visible());
  EXPECT_EQ(web.Top(), 0);
  EXPECT_EQ(web.Height(), 8100);
  test_support::WaitForFrame(f);
  EXPECT_EQ(test_support::PlaceIn(web.widget(), *web.widget().get_parent()),
            (test_support::Box{TwipsToPixels(120), 0, TwipsToPixels(11775), TwipsToPixels(8100)}));

  f.mnuPrefFullS.activate();
  EXPECT_FALSE(f.mnuPrefFullS.Checked());
  EXPECT_EQ(Buttons(), std::vector<bool>(7, true));
  EXPECT_TRUE(f.Combo1.get_visible());
  EXPECT_TRUE(f.StatusBar1.get_visible());
  EXPECT_TRUE(f.ProgressBar1.get_visible());
  EXPECT_EQ(web.Top(), 480);
  EXPECT_EQ(web.Height(), 7620);
}

TEST_F(Form1LayoutsTest, HideAndShowChangeVisibilityAlone) {
  Form1& f = Start();
  f.mnuPrefHideTool.activate();
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false, false, false, true}));
  f.mnuPrefHideStat.activate();
  EXPECT_FALSE(f.StatusBar1.get_visible());
  EXPECT_FALSE(f.ProgressBar1.get_visible());
  f.mnuPrefShowStat.activate();
  EXPECT_TRUE(f.StatusBar1.get_visible());
  EXPECT_FALSE(f.ProgressBar1.get_visible());
  f.mnuPrefHideAdd.activate();
  EXPECT_FALSE(f.Combo1.get_visible());
  EXPECT_EQ(web.Top(), 480);
  EXPECT_EQ(web.Height(), 7620);
  // Leaving full screen restores the whole normal layout.
  f.mnuPrefFullS.activate();
  f.mnuPrefFullS.activate();
  EXPECT_EQ(Buttons(), std::vector<bool>(7, true));
  EXPECT_TRUE(f.Combo1.get_visible());
  EXPECT_TRUE(f.ProgressBar1.get_visible());
}

// The mark follows the Back button, whatever hid or showed it.
TEST_F(Form1LayoutsTest, StandardReadsTheMarkTheBackButtonLeft) {
  Form1& f = Start();
  ASSERT_TRUE(f.mnuPrefToolStand.Checked());
  f.mnuPrefToolStand.activate();
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false, false, false, true}));
  EXPECT_FALSE(f.mnuPrefToolStand.Checked());
  f.mnuPrefToolStand.activate();
  EXPECT_EQ(Buttons(), std::vector<bool>(7, true));
  EXPECT_TRUE(f.mnuPrefToolStand.Checked());
  f.mnuPrefHideTool.activate();
  EXPECT_FALSE(f.mnuPrefToolStand.Checked());
  f.mnuPrefToolStand.activate();
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true, true, true, true, true}));
  EXPECT_TRUE(f.mnuPrefToolStand.Checked());
}

// GTK forgets a default button that is hidden; Go! is the default again
// whenever it is shown.
TEST_F(Form1LayoutsTest, EnterInTheAddressBoxPressesGoWheneverGoIsShown) {
  struct Case {
    const char* name;
    void (*choose)(Form1&);
    bool go_shown;
  };
  const Case cases[] = {
      {"Hide > Toolbar", [](Form1& f) { f.mnuPrefHideTool.activate(); }, false},
      {"Hide > Toolbar, Show > Toolbar",
       [](Form1& f) {
         f.mnuPrefHideTool.activate();
         f.mnuPrefShowTool.activate();
       },
       true},
      {"Full Screen twice",
       [](Form1& f) {
         f.mnuPrefFullS.activate();
         f.mnuPrefFullS.activate();
       },
       true},
      {"Hide > Address Bar, Show > Address Bar",
       [](Form1& f) {
         f.mnuPrefHideAdd.activate();
         f.mnuPrefShowAdd.activate();
       },
       true},
  };
  Form1& f = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.choose(f);
    web.navigated.clear();
    f.Combo1.get_entry()->set_text("http://typed/");
    f.Combo1.get_entry()->grab_focus();
    test_support::PressKey(f, GDK_KEY_Return);
    // A button pressed from the keyboard shows itself pressed briefly first.
    PumpUntil([&] { return !web.navigated.empty(); });
    EXPECT_EQ(web.navigated, c.go_shown ? std::vector<std::string>{"http://typed/"} : std::vector<std::string>{});
    f.mnuPrefShowTool.activate();
  }
}

}  // namespace
}  // namespace veloxa
