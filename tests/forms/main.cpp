// SPDX-License-Identifier: GPL-3.0-or-later
// Form tests drive real windows on the test display, in the fonts the
// program uses.
#include "controls/fonts.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  veloxa::LoadFontAliases();
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
