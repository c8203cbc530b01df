// The location window and the keywords that open it.
#include "form1_fixture.h"

#include "support/twip_box.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {
namespace {

using test_support::PlaceIn;
using test_support::TwipBox;
using test_support::PressKey;

class Form5Test : public BrowserTest {
 protected:
  Form5* Location() { return windows.Instance<Form5>(); }
  // Enter typed into the window, as the user's keyboard sends it.
  void PressEnterIn(Gtk::Window& window) { PressKey(window, GDK_KEY_Return); }
};

TEST_F(Form5Test, UrlOpensItWithTheCurrentAddressAndOtherCapitalsDoNot) {
  Form1& form = Start();
  web.location_url = "http://current.example/page?q=1";
  for (const char* text : {"Url", "uRL", "url ", "URLs"}) {
    test_support::PasteAddress(form, text);
    EXPECT_EQ(Location(), nullptr) << text;
  }
  test_support::PasteAddress(form, "url");
  ASSERT_NE(Location(), nullptr);
  EXPECT_TRUE(Location()->get_visible());
  EXPECT_EQ(Location()->get_title(), "LocationURL");
  EXPECT_EQ(Location()->Text1.get_text(), "http://current.example/page?q=1");
  EXPECT_EQ(Location()->get_focus(), &Location()->Text1);
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "url");
}

TEST_F(Form5Test, EnterOpensTheEditedTextAndTheWindowComesBackHoldingIt) {
  Form1& form = Start();
  web.location_url = "http://first/";
  test_support::PasteAddress(form, "URL");
  Form5& location = *Location();
  location.Text1.set_text("  edited .example/a b ");
  web.navigated.clear();
  PressEnterIn(location);
  PumpUntil([&] { return !web.navigated.empty(); });
  EXPECT_EQ(web.navigated, std::vector<std::string>{"  edited .example/a b "});
  EXPECT_FALSE(location.get_visible());

  // The page changes; the same window comes back at once, with the text
  // that was typed, for as long as the address box reads "URL".
  web.location_url = "http://edited.example/";
  Elapse(0);
  EXPECT_EQ(Location(), &location);
  EXPECT_TRUE(location.get_visible());
  EXPECT_EQ(location.Text1.get_text(), "  edited .example/a b ");
  location.hide();
  Elapse(0);
  EXPECT_TRUE(location.get_visible());
}

TEST_F(Form5Test, ClosingPutsLocationInTheAddressBoxAndTheNextUrlStartsAnew) {
  Form1& form = Start();
  web.location_url = "http://first/";
  test_support::PasteAddress(form, "url");
  Location()->Text1.set_text("typed");
  test_support::PressCloseBox(*Location());
  Pump();
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "Location");
  EXPECT_EQ(Location(), nullptr);
  Elapse(1000);
  EXPECT_EQ(Location(), nullptr);

  web.location_url = "http://second/";
  test_support::PasteAddress(form, "URL");
  ASSERT_NE(Location(), nullptr);
  EXPECT_EQ(Location()->Text1.get_text(), "http://second/");
}

TEST_F(Form5Test, TheTextBoxFillsTheWindowAndHidesTheButton) {
  Form1& form = Start();
  test_support::PasteAddress(form, "url");
  Form5& location = *Location();
  PumpUntil([&] { return location.Text1.get_mapped(); });
  EXPECT_EQ(location.get_allocated_width(), TwipsToPixels(6375));
  EXPECT_EQ(location.get_allocated_height(), TwipsToPixels(255));
  EXPECT_EQ(PlaceIn(location.Text1, location), TwipBox(0, 0, 6375, 285));
  EXPECT_EQ(PlaceIn(location.Command1, location), TwipBox(2640, 0, 1215, 375));
  EXPECT_EQ(location.get_default_widget(), &location.Command1);
}

}  // namespace
}  // namespace veloxa
