// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/tab_out_of_page.h"

#include <gdk/gdkkeysyms.h>

namespace veloxa {
namespace {

bool IsTab(const GdkEventKey* event) {
  return event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab || event->keyval == GDK_KEY_KP_Tab;
}

}  // namespace

TabOutOfPage::TabOutOfPage(GtkWidget* view) : view_(view) {
  // Before the engine's own handlers, which take the keys for the page.
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnViewKeyPress), this);
  g_signal_connect(view_, "hierarchy-changed", G_CALLBACK(OnHierarchyChanged), this);
  OnHierarchyChanged(view_, nullptr, this);
}

TabOutOfPage::~TabOutOfPage() {
  WatchWindow(nullptr);
  g_signal_handlers_disconnect_by_data(view_, this);
}

gboolean TabOutOfPage::OnViewKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  if (!IsTab(event)) return FALSE;
  static_cast<TabOutOfPage*>(self)->pending_ = Press{event->keyval, event->time, event->hardware_keycode};
  return FALSE;
}

// The window's focus moves whether or not the window is the active one. A
// Tab the page used itself may still be pending when the focus leaves by
// a click: the press to drop is matched by its time, so it drops nothing.
void TabOutOfPage::OnWindowSetFocus(GtkWindow*, GtkWidget* focus, gpointer self) {
  auto* me = static_cast<TabOutOfPage*>(self);
  // Leaving the page by Shift+Tab, the focus goes to no widget first.
  if (focus == me->view_ || !me->pending_) return;
  me->drop_ = me->pending_;
  me->pending_.reset();
}

void TabOutOfPage::OnHierarchyChanged(GtkWidget* view, GtkWidget*, gpointer self) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(view);
  static_cast<TabOutOfPage*>(self)->WatchWindow(gtk_widget_is_toplevel(toplevel) ? toplevel : nullptr);
}

// Runs before the window's own handling of the key, which moves the focus.
gboolean TabOutOfPage::OnWindowKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* me = static_cast<TabOutOfPage*>(self);
  if (!me->drop_) return FALSE;
  const bool again = *me->drop_ == Press{event->keyval, event->time, event->hardware_keycode};
  me->drop_.reset();
  return again && !gtk_widget_has_focus(me->view_);
}

void TabOutOfPage::WatchWindow(GtkWidget* window) {
  if (window == window_) return;
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  window_ = window;
  if (!window_) return;
  // A window may go before the view it held.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnWindowKeyPress), this);
  g_signal_connect(window_, "set-focus", G_CALLBACK(OnWindowSetFocus), this);
}

}  // namespace veloxa
