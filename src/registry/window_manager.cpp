// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry/window_manager.h"

#include <gdkmm/screen.h>
#include <gdk/gdkx.h>

#include <cstring>

namespace veloxa {

bool WindowManagerIgnoresMotifMinimize(Gtk::Window& window) {
  GdkScreen* screen = window.get_screen()->gobj();
  if (!GDK_IS_X11_SCREEN(screen)) return false;
  const char* name = gdk_x11_screen_get_window_manager_name(screen);
  return name && std::strcmp(name, "Openbox") == 0;
}

}  // namespace veloxa
