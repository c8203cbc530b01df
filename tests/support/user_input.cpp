// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/user_input.h"

#include "support/run_until.h"

#include <gtkmm/window.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

#include <string>

namespace veloxa::test_support {

namespace {
Display* XDisplayOfTest() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

GdkWindow* WindowOf(Gtk::Widget& widget) {
  Gtk::Widget* toplevel = widget.get_toplevel();
  return toplevel && toplevel->get_window() ? toplevel->get_window()->gobj() : nullptr;
}

// The text GDK gives a key event from the server's: the key's character,
// Control turning a letter into its control character; some widgets look
// at it rather than at the key (the file chooser's "/" opens its location
// box with it).
std::string KeyText(guint keyval, GdkModifierType state) {
  gunichar c = gdk_keyval_to_unicode(keyval);
  if (!c) return keyval == GDK_KEY_KP_Enter ? "\r" : "";
  if ((state & GDK_CONTROL_MASK) && ((c >= '@' && c < 0177) || c == ' ')) c &= 0x1F;
  char text[7] = {};
  g_unichar_to_utf8(c, text);
  return text;
}

// A key event as GDK makes it from the X server's: the key's code in the
// keyboard map and the keyboard it came from, queued behind the events
// already waiting.
void QueueKey(GdkWindow* window, GdkEventType type, guint keyval, GdkModifierType state) {
  GdkDisplay* display = gdk_window_get_display(window);
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = state;
  event->key.keyval = keyval;
  const std::string text = KeyText(keyval, state);
  event->key.string = g_strdup(text.c_str());
  event->key.length = static_cast<gint>(text.size());
  if (count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gdk_display_put_event(display, event);
  gdk_event_free(event);
}
}  // namespace

void PressKey(Gtk::Widget& in_window, guint keyval, Gdk::ModifierType modifiers) {
  GdkWindow* window = WindowOf(in_window);
  if (!window) return;
  const auto state = static_cast<GdkModifierType>(modifiers);
  QueueKey(window, GDK_KEY_PRESS, keyval, state);
  QueueKey(window, GDK_KEY_RELEASE, keyval, state);
  Pump();
}

void PressKeys(Gtk::Widget& in_window, const std::vector<Key>& keys) {
  for (const Key& key : keys) {
    GdkWindow* window = WindowOf(key.to ? *key.to : in_window);
    if (!window) return;
    const auto state = static_cast<GdkModifierType>(key.modifiers);
    QueueKey(window, GDK_KEY_PRESS, key.keyval, state);
    QueueKey(window, GDK_KEY_RELEASE, key.keyval, state);
  }
  Pump();
}

void TypeText(Gtk::Widget& in_window, const std::string& text) {
  for (gunichar c : Glib::ustring(text)) PressKey(in_window, gdk_unicode_to_keyval(c));
}

void Click(Gtk::Widget& widget, int x, int y) {
  GdkWindow* window = WindowOf(widget);
  if (!window) return;
  // A click lands on what the user sees.
  WaitForFrame(widget);
  int window_x = 0, window_y = 0, origin_x = 0, origin_y = 0;
  widget.translate_coordinates(*widget.get_toplevel(), x, y, window_x, window_y);
  gdk_window_get_origin(window, &origin_x, &origin_y);
  Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
  // The server turns the fake input into events in its own time: the click
  // is over once some widget has had the button's release.
  bool released = false;
  const guint signal = g_signal_lookup("button-release-event", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      +[](GSignalInvocationHint*, guint, const GValue*, gpointer done) -> gboolean {
        *static_cast<bool*>(done) = true;
        return TRUE;
      },
      &released, nullptr);
  XTestFakeMotionEvent(display, -1, origin_x + window_x, origin_y + window_y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  RunUntil([&] { return released; }, std::chrono::seconds(5));
  g_signal_remove_emission_hook(signal, hook);
}

void PressCloseBox(Gtk::Window& window) {
  GdkWindow* gdk_window = window.get_window() ? window.get_window()->gobj() : nullptr;
  if (!gdk_window) return;
  Display* display = gdk_x11_display_get_xdisplay(gdk_window_get_display(gdk_window));
  bool asked = false;
  const guint signal = g_signal_lookup("delete-event", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      +[](GSignalInvocationHint*, guint, const GValue*, gpointer done) -> gboolean {
        *static_cast<bool*>(done) = true;
        return TRUE;
      },
      &asked, nullptr);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = GDK_WINDOW_XID(gdk_window);
  request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, request.xclient.window, False, NoEventMask, &request);
  XFlush(display);
  RunUntil([&] { return asked; }, std::chrono::seconds(5));
  g_signal_remove_emission_hook(signal, hook);
}

void WaitForFrame(Gtk::Widget& in_window) {
  GdkWindow* window = WindowOf(in_window);
  GdkFrameClock* clock = window ? gdk_window_get_frame_clock(window) : nullptr;
  if (!clock) return;
  bool drawn = false;
  gulong handler =
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &drawn);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
  RunUntil([&] { return drawn; }, std::chrono::seconds(5));
  g_signal_handler_disconnect(clock, handler);
}

Gtk::Widget* FocusedControl(Gtk::Widget& widget) {
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  return window ? window->get_focus() : nullptr;
}

void PointAt(Gtk::Widget& widget, int x, int y) {
  GdkWindow* window = WindowOf(widget);
  if (!window) return;
  WaitForFrame(widget);
  int window_x = 0, window_y = 0, origin_x = 0, origin_y = 0;
  widget.translate_coordinates(*widget.get_toplevel(), x, y, window_x, window_y);
  gdk_window_get_origin(window, &origin_x, &origin_y);
  const int step = x > 0 ? -1 : 1;
  for (int steps_left : {2, 1, 0}) {
    XTestFakeMotionEvent(XDisplayOfTest(), -1, origin_x + window_x + step * steps_left, origin_y + window_y,
                         CurrentTime);
    SettleInput();
    WaitForFrame(widget);
  }
}

void PointAt(Gtk::Widget& widget) {
  PointAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

void PointAtScreen(int x, int y) {
  XTestFakeMotionEvent(XDisplayOfTest(), -1, x, y, CurrentTime);
  SettleInput();
}

void PressButton() {
  XTestFakeButtonEvent(XDisplayOfTest(), 1, True, CurrentTime);
  SettleInput();
}

void ReleaseButton() {
  XTestFakeButtonEvent(XDisplayOfTest(), 1, False, CurrentTime);
  SettleInput();
}

PointerImage PointerShown() {
  XFixesCursorImage* image = XFixesGetCursorImage(XDisplayOfTest());
  if (!image) return {0, 0, 0, 0};
  PointerImage shown{image->width, image->height, image->xhot, image->yhot};
  XFree(image);
  return shown;
}

void SettleInput() {
  XSync(XDisplayOfTest(), False);
  Pump();
}

}  // namespace veloxa::test_support
