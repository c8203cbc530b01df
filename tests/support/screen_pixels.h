// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window shows on the screen, read back from the X server once the
// window has drawn what it was last told.
#include "support/user_input.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <cstring>

namespace veloxa::test_support {

// In the window's pixels.
inline Glib::RefPtr<Gdk::Pixbuf> Grab(Gtk::Window& window, int x, int y, int width, int height) {
  SettleInput();
  WaitForFrame(window);
  return Gdk::Pixbuf::create(window.get_window(), x, y, width, height);
}

// 0xRRGGBB.
inline std::uint32_t PixelAt(Gtk::Window& window, int x, int y) {
  auto pixel = Grab(window, x, y, 1, 1);
  const guint8* p = pixel->get_pixels();
  return p[0] << 16 | p[1] << 8 | p[2];
}

// The same colours, pixel for pixel, alpha aside.
inline bool SamePixels(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b) {
  if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) return false;
  for (int y = 0; y < a->get_height(); ++y)
    for (int x = 0; x < a->get_width(); ++x)
      if (std::memcmp(a->get_pixels() + y * a->get_rowstride() + x * a->get_n_channels(),
                      b->get_pixels() + y * b->get_rowstride() + x * b->get_n_channels(), 3) != 0)
        return false;
  return true;
}

}  // namespace veloxa::test_support
