// SPDX-License-Identifier: GPL-3.0-or-later
// A property too large for the X server, as a page's address in a caption
// once was, is refused by the server; the program reports it and goes on.
#include "x11/x11_oversized_requests.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <string>

// Xlib last: its macros clash with the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace veloxa {
namespace {

TEST(PropertyErrors, ARefusedPropertyNeitherEndsTheProgramNorStopsLaterRequests) {
  Gtk::Window window;
  window.set_title("Probe");
  window.show();
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  const ::Window xid = gdk_x11_window_get_xid(window.get_window()->gobj());
  KeepOversizedRequestsNonFatal();

  testing::internal::CaptureStderr();
  const std::string huge(17 * 1024 * 1024, 'q');
  XChangeProperty(x, xid, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(huge.data()), static_cast<int>(huge.size()));
  XSync(x, False);
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("the X server refused a request as too large"), std::string::npos) << errors;

  window.set_title("After");
  XSync(x, False);
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  char* name = nullptr;
  ASSERT_NE(XFetchName(x, xid, &name), 0);
  EXPECT_STREQ(name, "After");
  XFree(name);
}

}  // namespace
}  // namespace veloxa

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
