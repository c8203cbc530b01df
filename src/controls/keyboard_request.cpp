// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/keyboard_request.h"

#include <gdkmm/window.h>
#include <gdk/gdkx.h>

namespace veloxa {

void AskForKeyboardNow(Gtk::Window& window) {
  Glib::RefPtr<Gdk::Window> shown = window.get_window();
  if (!shown || !GDK_IS_X11_WINDOW(shown->gobj())) return;
  shown->focus(gdk_x11_get_server_time(shown->gobj()));
}

}  // namespace veloxa
