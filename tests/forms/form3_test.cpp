// SPDX-License-Identifier: GPL-3.0-or-later
// The credits window that the About box's S key opens.
#include "about/form3.h"

#include "form1_fixture.h"
#include "support/screen_pixels.h"
#include "support/twip_box.h"
#include "support/user_input.h"

namespace veloxa {
namespace {

using test_support::PlaceIn;
using test_support::TwipBox;

class Form3Test : public BrowserTest {
 protected:
  Form3& Open() {
    Form3& credits = *windows.Show<Form3>();
    PumpUntil([&] { return credits.Label2.get_mapped(); });
    return credits;
  }
  std::uint32_t PixelAt(Gtk::Window& window, int twips_x, int twips_y) {
    return test_support::PixelAt(window, TwipsToPixels(twips_x), TwipsToPixels(twips_y));
  }
};

TEST_F(Form3Test, TheCreditsWithThePictureAndTheLinesAtTheirPlaces) {
  Start();
  Form3& credits = Open();
  EXPECT_EQ(credits.get_title(), "Thanks");
  EXPECT_EQ(credits.get_allocated_width(), TwipsToPixels(3495));
  EXPECT_EQ(credits.get_allocated_height(), TwipsToPixels(2025));
  EXPECT_EQ(credits.Label1.get_text(), "Special Thanks to:");
  EXPECT_EQ(PlaceIn(credits.Label1, credits), TwipBox(120, 120, 1695, 255));
  EXPECT_EQ(PlaceIn(credits.Image1, credits), TwipBox(2760, 240, 615, 570));
  EXPECT_EQ(PlaceIn(credits.Label2, credits), TwipBox(120, 1800, 3255, 255));
  // Three names on one line.
  EXPECT_EQ(credits.Label2.get_layout()->get_line_count(), 1);
  EXPECT_TRUE(test_support::CaptionFits(credits.Label1));
  EXPECT_TRUE(test_support::CaptionFits(credits.Label2));

  auto dish = credits.Image1.get_pixbuf();
  EXPECT_EQ(dish->get_width(), 41);
  EXPECT_EQ(dish->get_height(), 38);
  EXPECT_FALSE(dish->get_has_alpha());
  EXPECT_TRUE(
      test_support::SamePixels(test_support::Grab(credits, TwipsToPixels(2760), TwipsToPixels(240), 41, 38), dish));

  // The lines in the window-text colour; beside them the window's own.
  const std::uint32_t background = PixelAt(credits, 1000, 700);
  EXPECT_NE(background, 0x000000u);
  const std::pair<int, int> on_lines[] = {{2400, 480}, {600, 480}, {2040, 700}, {1000, 960}, {240, 1300}};
  for (auto [x, y] : on_lines) EXPECT_EQ(PixelAt(credits, x, y), 0x000000u) << x << ", " << y;
  const std::pair<int, int> off_lines[] = {{2400, 600}, {2200, 700}, {120, 1300}, {600, 1200}};
  for (auto [x, y] : off_lines) EXPECT_EQ(PixelAt(credits, x, y), background) << x << ", " << y;
}

TEST_F(Form3Test, TheCloseBoxDestroysIt) {
  Start();
  Form3& credits = Open();
  test_support::PressCloseBox(credits);
  Pump();
  EXPECT_EQ(windows.Instance<Form3>(), nullptr);
}

}  // namespace
}  // namespace veloxa
