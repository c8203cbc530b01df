// SPDX-License-Identifier: GPL-3.0-or-later
// The icon every window hands the window manager for its title bar and
// taskbar entry, read back from the X server: the program's own, but for
// the optimizer, which has a picture of its own.
#include "about/form3.h"
#include "browser/app_icon.h"
#include "controls/message_box.h"
#include "form1_fixture.h"
#include "online/form7.h"
#include "support/user_input.h"
#include "tools/tool_pictures.h"

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstdint>
#include <vector>

namespace veloxa {
namespace {

using namespace std::chrono_literals;

// The 32 x 32 picture of the window's _NET_WM_ICON, as 0xAARRGGBB, or
// nothing.
std::vector<std::uint32_t> IconOnServer(Gtk::Window& window) {
  test_support::WaitForFrame(window);
  Display* display = gdk_x11_display_get_xdisplay(window.get_display()->gobj());
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, gdk_x11_window_get_xid(window.get_window()->gobj()),
                     XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                     &count, &after, &data);
  std::vector<std::uint32_t> icon;
  const auto* longs = reinterpret_cast<const unsigned long*>(data);
  for (unsigned long at = 0; data && at + 2 <= count;) {
    const unsigned long width = longs[at], height = longs[at + 1];
    if (width == 32 && height == 32 && at + 2 + 32 * 32 <= count)
      for (unsigned long i = 0; i < 32 * 32; ++i) icon.push_back(static_cast<std::uint32_t>(longs[at + 2 + i]));
    at += 2 + width * height;
  }
  if (data) XFree(data);
  return icon;
}

std::vector<std::uint32_t> Argb(const Glib::RefPtr<Gdk::Pixbuf>& picture) {
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < picture->get_height(); ++y)
    for (int x = 0; x < picture->get_width(); ++x) {
      const guint8* p = picture->get_pixels() + y * picture->get_rowstride() + x * picture->get_n_channels();
      const std::uint32_t alpha = picture->get_has_alpha() ? p[3] : 0xff;
      argb.push_back(alpha << 24 | p[0] << 16 | p[1] << 8 | p[2]);
    }
  return argb;
}

class WindowIconTest : public BrowserTest {
 protected:
  template <class T>
  void ExpectIcon(const char* what, const std::vector<std::uint32_t>& expected) {
    SCOPED_TRACE(what);
    T* window = windows.Show<T>();
    ASSERT_NE(window, nullptr);
    PumpUntil([&] { return window->get_mapped(); });
    EXPECT_EQ(IconOnServer(*window), expected);
  }
};

TEST_F(WindowIconTest, EveryWindowCarriesTheProgramsIconAndTheOptimizerItsOwn) {
  Start();
  const std::vector<std::uint32_t> program = Argb(AppIcon());
  ExpectIcon<Form1>("the main window", program);
  ExpectIcon<Form2>("the About box", program);
  ExpectIcon<Form3>("the credits", program);
  ExpectIcon<Form4>("Internet Options", program);
  ExpectIcon<Form5>("the location window", program);
  ExpectIcon<Form9>("the item viewer", program);
  ExpectIcon<Form11>("the maker's window", program);
  ExpectIcon<Form13>("the file utilities", program);
  ExpectIcon<form14>("the notepad", program);
  ExpectIcon<Form15>("the trail cleaner", program);
  ExpectIcon<Form6>("the on-line service remote", program);
  ExpectIcon<Form7>("Write Mail", program);
  ExpectIcon<Form10>("the optimizer", Argb(ToolPicture(kComputerPicture, 32)));
}

// A box without a window of its own to stand over, as the optimizer's last,
// takes no icon from one.
TEST_F(WindowIconTest, AMessageBoxWithoutAParentCarriesTheProgramsIcon) {
  Start();
  std::vector<std::uint32_t> seen;
  Glib::signal_idle().connect_once([&] {
    Gtk::MessageDialog* box = nullptr;
    test_support::RunUntil(
        [&] {
          for (Gtk::Window* window : Gtk::Window::list_toplevels())
            if ((box = dynamic_cast<Gtk::MessageDialog*>(window)) && box->get_mapped()) return true;
          return false;
        },
        10s);
    if (!box) return;
    seen = IconOnServer(*box);
    box->response(Gtk::RESPONSE_OK);
  });
  GtkMessageBoxes boxes;
  boxes.MsgBox("Fatal Error", MsgIcon::Critical, "Fatal Error", nullptr);
  EXPECT_EQ(seen, Argb(AppIcon()));
}

}  // namespace
}  // namespace veloxa
