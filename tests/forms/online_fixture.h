#pragma once
// The on-line service remote, opened from the address box as a user opens
// it, with the recorded keystrokes on the manual clock.
#include "form1_fixture.h"
#include "online/form6.h"
#include "online/form7.h"

#include <gtkmm/entry.h>

namespace veloxa {

// How the recorded calls show the two activations.
inline constexpr const char* kActivateClient = "activate America  Online";
inline constexpr const char* kActivateRemote = "activate Options for Aol 4.0";

class OnlineTest : public BrowserTest {
 protected:
  // Types the keyword into the address box and clicks Go!.
  Form6& OpenRemote(Form1& form, const std::string& keyword = "Options") {
    test_support::Go(form, keyword);
    Pump();
    return *windows.Instance<Form6>();
  }
  Form7& WriteMail(Form6& remote) {
    remote.Command3.clicked();
    Pump();
    return *windows.Instance<Form7>();
  }

  // Runs the clock to `ms` after the start and returns the calls made on
  // the way.
  std::vector<std::string> Until(std::int64_t ms) {
    const std::size_t before = keys.calls.size();
    clock.Advance(ms - clock.NowMs());
    return {keys.calls.begin() + static_cast<std::ptrdiff_t>(before), keys.calls.end()};
  }
  std::vector<std::string> CallsOf(const std::function<void()>& action) {
    const std::size_t before = keys.calls.size();
    action();
    return {keys.calls.begin() + static_cast<std::ptrdiff_t>(before), keys.calls.end()};
  }

  // The title bar's close box.
  static void CloseBox(Gtk::Window& window) {
    GdkEventAny close{GDK_DELETE, window.get_window()->gobj(), TRUE};
    window.event(reinterpret_cast<GdkEvent*>(&close));
  }

  // A key pressed and let go while `window` has the keyboard: the focused
  // control sees it first, then the window's bindings (Tab, Enter).
  static void Press(Gtk::Window& window, guint keyval, GdkModifierType state = GdkModifierType(0)) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
      event->key.send_event = TRUE;
      event->key.time = GDK_CURRENT_TIME;
      event->key.keyval = keyval;
      event->key.state = state;
      GdkKeymapKey* keys = nullptr;
      gint count = 0;
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(window.get_display()->gobj()), keyval, &keys,
                                            &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      }
      g_free(keys);
      gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(window.get_display()->gobj())));
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
    Pump();
  }
};

}  // namespace veloxa
