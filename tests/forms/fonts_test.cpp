// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows font names keep their stand-ins for the whole run: a font
// installed while the program runs makes fontconfig rebuild its
// configuration, and the texts in "MS Sans Serif" are still drawn in the
// alias's face afterwards, old windows and new.
#include "about/form3.h"
#include "form1_fixture.h"
#include "support/screen_pixels.h"
#include "support/user_input.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <gtkmm/settings.h>
#include <pango/pango.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace veloxa {
namespace {

using namespace std::chrono_literals;

// The face the label's text is drawn in, as the layout on the screen has
// resolved it.
std::string FaceOf(Gtk::Label& label) {
  test_support::WaitForFrame(label);
  PangoLayoutIter* iter = pango_layout_get_iter(label.get_layout()->gobj());
  std::string face;
  if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter)) {
    PangoFontDescription* described = pango_font_describe(run->item->analysis.font);
    face = pango_font_description_get_family(described);
    pango_font_description_free(described);
  }
  pango_layout_iter_free(iter);
  return face;
}

// Copies a font file into the user's own font folder, as a font installer
// does, and returns once fontconfig can tell its configuration is out of
// date (the folder's time, in seconds, is newer than the configuration's).
void InstallFont(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(g_get_user_data_dir()) / "fonts";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", folder / name,
                             std::filesystem::copy_options::overwrite_existing);
  test_support::RunUntil(
      [&] {
        utime(folder.c_str(), nullptr);
        return !FcConfigUptoDate(nullptr);
      },
      10s);
}

// What makes fontconfig rebuild its configuration in the program.
void DesktopSaysFontsChanged() {
  // An XSETTINGS manager's word; GTK rebuilds fontconfig's configuration.
  auto settings = Gtk::Settings::get_default();
  settings->property_gtk_fontconfig_timestamp() = static_cast<guint>(std::time(nullptr));
}

void RescanFallsDue() {
  // A library that asks fontconfig to bring itself up to date (as Xft's
  // users do), once the rescan interval has passed: GTK hears nothing of it.
  FcConfigSetRescanInterval(FcConfigGetCurrent(), 1);
  const std::time_t set = std::time(nullptr);
  test_support::RunUntil([&] { return std::time(nullptr) > set + 1; }, 10s);
  FcInitBringUptoDate();
}

class FontsTest : public BrowserTest {};

TEST_F(FontsTest, MsSansSerifKeepsTheAliasFaceAfterFontconfigRebuildsForAnInstalledFont) {
  const struct {
    const char* how;
    void (*rebuild)();
    const char* font;
  } cases[] = {
      {"the desktop says fonts changed", DesktopSaysFontsChanged, "installed-one.ttf"},
      {"a rescan falls due", RescanFallsDue, "installed-two.ttf"},
  };
  Form1& form = Start();
  form.Combo1.get_entry()->set_text("winop");
  form.Command1.face().clicked();
  Form10& optimizer = *windows.Instance<Form10>();
  PumpUntil([&] { return optimizer.Label1.get_mapped(); });
  ASSERT_EQ(FaceOf(optimizer.Label1), "Liberation Sans");
  int x = 0, y = 0;
  optimizer.Label1.translate_coordinates(optimizer, 0, 0, x, y);
  const int width = optimizer.Label1.get_allocated_width(), height = optimizer.Label1.get_allocated_height();
  auto before = test_support::Grab(optimizer, x, y, width, height);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FcConfig* old_config = FcConfigGetCurrent();
    InstallFont(c.font);
    c.rebuild();
    ASSERT_NE(FcConfigGetCurrent(), old_config) << "fontconfig did not rebuild";
    test_support::Pump();

    EXPECT_EQ(FaceOf(optimizer.Label1), "Liberation Sans");
    EXPECT_TRUE(test_support::SamePixels(test_support::Grab(optimizer, x, y, width, height), before));
    // A window opened after the rebuild, in bold.
    Form3& credits = *windows.Show<Form3>();
    PumpUntil([&] { return credits.Label1.get_mapped(); });
    EXPECT_EQ(FaceOf(credits.Label1), "Liberation Sans");
    windows.Unload<Form3>();
    test_support::Pump();
  }
}

}  // namespace
}  // namespace veloxa
