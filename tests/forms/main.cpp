// Form tests drive real windows on the test display.
#include <gtest/gtest.h>
#include <gtkmm/main.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
