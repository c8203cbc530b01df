#pragma once
// Keys as the keyboard sends them: queued as GDK makes key events from the
// X server's, with the key's code and the keyboard device, and handled by
// the window's focused control like any other.
#include "support/run_until.h"

#include <gdk/gdk.h>
#include <gtkmm/window.h>

namespace veloxa::test_support {

// Presses and lets go of the key in the window's focused control.
inline void PressKey(Gtk::Window& window, guint keyval, GdkModifierType state = GdkModifierType(0)) {
  GdkWindow* gdk_window = window.get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(gdk_window));
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    if (count > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gdk_display_put_event(display, event);
    gdk_event_free(event);
  }
  Pump();
}

}  // namespace veloxa::test_support
