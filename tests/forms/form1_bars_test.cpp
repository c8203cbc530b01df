// The Preferences menu's bar commands and the full-screen switch.
#include "form1_fixture.h"

#include "support/layout_probes.h"
#include "support/user_input.h"

namespace veloxa {
namespace {

class Form1LayoutsTest : public BrowserTest {
 protected:
  Form1& form() { return *windows.Instance<Form1>(); }
  std::vector<bool> Buttons() {
    std::vector<bool> shown;
    for (ToolbarButton* b : {&form().Command1, &form().Command2, &form().Command3, &form().Command4,
                        &form().Command5, &form().Command6, &form().Toggle1})
      shown.push_back(b->get_visible());
    return shown;
  }
};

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

TEST_F(Form1LayoutsTest, StandardReadsTheMarkTheTickLeft) {
  Form1& f = Start();
  Tick();
  ASSERT_TRUE(f.mnuPrefToolStand.Checked());
  f.mnuPrefToolStand.activate();
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false, false, false, true}));
  EXPECT_TRUE(f.mnuPrefToolStand.Checked());  // the click itself leaves the mark
  // A second click within the same tick sees the same mark.
  f.mnuPrefToolStand.activate();
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false, false, false, true}));
  Tick();
  EXPECT_FALSE(f.mnuPrefToolStand.Checked());
  f.mnuPrefToolStand.activate();
  EXPECT_EQ(Buttons(), std::vector<bool>(7, true));
}

}  // namespace
}  // namespace veloxa
