// SPDX-License-Identifier: GPL-3.0-or-later
// The auction item viewer and the keywords that open it.
#include "form1_fixture.h"
#include "support/twip_box.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

using test_support::PlaceIn;
using test_support::PressKey;
using test_support::TwipBox;

class Form9Test : public BrowserTest {
 protected:
  Form9& Open(Form1& form, const std::string& keyword = "ebay") {
    form.Combo1.get_entry()->set_text(keyword);
    Form9& viewer = *windows.Instance<Form9>();
    // It opens with the keyboard, as the user's keys find it.
    PumpUntil([&] { return viewer.has_toplevel_focus(); });
    return viewer;
  }
};

TEST_F(Form9Test, EbayOpensItKeptAboveOnceAndTheAddressBecomesItem) {
  Form1& form = Start();
  Form9& viewer = Open(form, "Ebay");
  EXPECT_TRUE(viewer.get_visible());
  EXPECT_EQ(viewer.get_title(), "Ebay Item Viewer");
  EXPECT_EQ(keys.made_topmost, 1);
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "Item");
  EXPECT_EQ(viewer.get_focus(), &viewer.Text1);

  // Hidden by Go Item and shown again by the keyword: the same window, still
  // above the others without being asked again.
  viewer.Text1.set_text("777");
  viewer.Command1.clicked();
  EXPECT_FALSE(viewer.get_visible());
  EXPECT_EQ(&Open(form, "ebay"), &viewer);
  EXPECT_TRUE(viewer.get_visible());
  EXPECT_EQ(viewer.Text1.get_text(), "777");
  EXPECT_EQ(keys.made_topmost, 1);
}

TEST_F(Form9Test, GoItemAppendsTheItemNumberExactlyAsTyped) {
  const std::string prefix = settings.urls.AuctionItemPage;
  ASSERT_TRUE(prefix.ends_with("/aw-cgi/eBayISAPI.dll?ViewItem&item=")) << prefix;
  Form1& form = Start();
  for (const char* typed : {"", "12345", " 1 2", "9&x=%20#top"}) {
    SCOPED_TRACE(typed);
    Form9& viewer = Open(form);
    viewer.Text1.set_text(typed);
    viewer.Command1.clicked();
    EXPECT_FALSE(viewer.get_visible());
    EXPECT_EQ(web.navigated.back(), prefix + typed);
  }
}

TEST_F(Form9Test, EnterInTheItemNumberClicksGoItem) {
  Form1& form = Start();
  Form9& viewer = Open(form);
  PressKey(viewer, GDK_KEY_4);
  PressKey(viewer, GDK_KEY_2);
  PressKey(viewer, GDK_KEY_Return);
  PumpUntil([&] { return !viewer.get_visible(); });
  EXPECT_EQ(web.navigated.back(), settings.urls.AuctionItemPage + "42");
}

TEST_F(Form9Test, TabSkipsTheLabelAndMovesBetweenTheBoxAndTheButton) {
  Form1& form = Start();
  Form9& viewer = Open(form);
  EXPECT_EQ(viewer.get_focus(), &viewer.Text1);
  PressKey(viewer, GDK_KEY_Tab);
  PumpUntil([&] { return viewer.get_focus() != &viewer.Text1; });
  EXPECT_EQ(viewer.get_focus(), &viewer.Command1);
  PressKey(viewer, GDK_KEY_Tab);
  PumpUntil([&] { return viewer.get_focus() != &viewer.Command1; });
  EXPECT_EQ(viewer.get_focus(), &viewer.Text1);
}

TEST_F(Form9Test, TheCloseBoxDestroysItAndTheNextKeywordStartsEmpty) {
  Form1& form = Start();
  Form9& viewer = Open(form);
  viewer.Text1.set_text("123");
  test_support::PressCloseBox(viewer);
  Pump();
  EXPECT_EQ(windows.Instance<Form9>(), nullptr);
  Form9& fresh = Open(form);
  EXPECT_EQ(fresh.Text1.get_text(), "");
  EXPECT_EQ(keys.made_topmost, 2);
}

TEST_F(Form9Test, ControlsHaveTheirPlacesAndSizesAndTheirCaptionsFit) {
  Form1& form = Start();
  Form9& viewer = Open(form);
  PumpUntil([&] { return viewer.Command1.get_mapped(); });
  EXPECT_EQ(viewer.get_allocated_width(), TwipsToPixels(3285));
  EXPECT_EQ(viewer.get_allocated_height(), TwipsToPixels(570));
  EXPECT_EQ(PlaceIn(viewer.Command1, viewer), TwipBox(2160, 120, 1095, 375));
  EXPECT_EQ(PlaceIn(viewer.Text1, viewer), TwipBox(120, 240, 1815, 285));
  EXPECT_EQ(PlaceIn(viewer.Label1, viewer), TwipBox(120, 0, 945, 195));
  EXPECT_TRUE(test_support::CaptionFits(viewer.Label1));
  EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(viewer.Command1.get_child())));
}

}  // namespace
}  // namespace veloxa
