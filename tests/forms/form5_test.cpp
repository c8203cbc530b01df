// SPDX-License-Identifier: GPL-3.0-or-later
// The location window and the keywords that open it.
#include "form1_fixture.h"
#include "support/screen_pixels.h"
#include "support/twip_box.h"
#include "support/user_input.h"

#include <fontconfig/fontconfig.h>
#include <gtkmm/entry.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <map>

namespace veloxa {
namespace {

using test_support::PlaceIn;
using test_support::PressKey;
using test_support::TwipBox;

class Form5Test : public BrowserTest {
 protected:
  Form5* Location() { return windows.Instance<Form5>(); }
  // Enter typed into the window, as the user's keyboard sends it.
  void PressEnterIn(Gtk::Window& window) { PressKey(window, GDK_KEY_Return); }
};

// Makes "MS Sans Serif" resolve to `face` from now on, as the font aliases
// do; the program's own alias when `face` is empty.
void SansSerifDrawnIn(const std::string& face) {
  if (face.empty()) {
    // A configuration rebuilt from the disk, which the aliases join again.
    FcInitReinitialize();
  } else {
    const std::string rule = R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>)"
                             R"(<match><test name="family"><string>MS Sans Serif</string></test>)"
                             R"(<edit name="family" mode="prepend_first" binding="strong"><string>)" +
                             face + "</string></edit></match></fontconfig>";
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(rule.c_str()), FcTrue);
  }
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
  gtk_style_context_reset_widgets(gdk_screen_get_default());
}

// The lowest row of the window that holds ink of the text box's text (a
// pixel much darker than the box's ground), or -1.
int LowestInkRow(Form5& location) {
  int x = 0, y = 0;
  location.Text1.get_layout_offsets(x, y);
  Pango::Rectangle ink, logical;
  location.Text1.get_layout()->get_pixel_extents(ink, logical);
  int left = 0, top = 0;
  location.Text1.translate_coordinates(location, x, 0, left, top);
  const int height = location.get_allocated_height();
  auto pixels = test_support::Grab(location, left, 0, logical.get_width(), height);
  for (int row = height - 1; row >= 0; --row)
    for (int column = 0; column < pixels->get_width(); ++column) {
      const guint8* p = pixels->get_pixels() + row * pixels->get_rowstride() + column * pixels->get_n_channels();
      if (p[0] + p[1] + p[2] < 3 * 128) return row;
    }
  return -1;
}

// The face the box's text is drawn in.
std::string FaceOf(Gtk::Entry& box) {
  PangoLayoutIter* iter = pango_layout_get_iter(box.get_layout()->gobj());
  std::string face;
  if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter)) {
    PangoFontDescription* described = pango_font_describe(run->item->analysis.font);
    face = pango_font_description_get_family(described);
    pango_font_description_free(described);
  }
  pango_layout_iter_free(iter);
  return face;
}

// The client area is 17 pixels high and the text box 19: the box's lower
// border may lie below it, the text's tails may not, in the alias's face, in
// the face fontconfig falls back to, or in one with a tall line.
TEST_F(Form5Test, TheTailsOfGjpqyShowInsideTheClientAreaInWhateverFace) {
  const struct {
    std::string face;  // empty: the alias's own
    std::string drawn_in;
  } cases[] = {
      {"", "Liberation Sans"},
      {"DejaVu Sans", "DejaVu Sans"},
      {"Charis SIL", "Charis SIL"},
  };
  // The aliases come back whatever happens below.
  struct Restore {
    ~Restore() { SansSerifDrawnIn(""); }
  } restore;
  Form1& form = Start();
  test_support::PasteAddress(form, "url");
  Form5& location = *Location();
  ASSERT_EQ(location.get_allocated_height(), TwipsToPixels(255));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawn_in);
    SansSerifDrawnIn(c.face);
    std::map<std::string, int> lowest;
    for (const std::string text : {"ahmnx", "gjpqy"}) {
      location.Text1.grab_focus();
      PressKey(location, GDK_KEY_a, Gdk::CONTROL_MASK);
      PressKey(location, GDK_KEY_BackSpace);
      for (char letter : text) PressKey(location, static_cast<guint>(letter));
      // Away from the box, so no text cursor is drawn in it.
      PressKey(location, GDK_KEY_Tab);
      ASSERT_EQ(location.Text1.get_text(), text);
      lowest[text] = LowestInkRow(location);
    }
    ASSERT_EQ(FaceOf(location.Text1), c.drawn_in) << "is the face installed?";
    // The tails are drawn below the baseline and end above the client
    // area's last row: the edge cuts nothing off them.
    EXPECT_GT(lowest["gjpqy"], lowest["ahmnx"]);
    EXPECT_LT(lowest["gjpqy"], location.get_allocated_height() - 1);
  }
}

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
