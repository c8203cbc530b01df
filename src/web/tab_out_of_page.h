// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When Tab (or Shift+Tab) leaves a page past its last (or first) link, the
// engine moves the keyboard focus to the window's next control itself, and
// then hands the same key press back to the window as one the page did not
// use: the window would move the focus a second time, past the control the
// user tabbed to. This keeps that second move from happening.
#include <gtk/gtk.h>

#include <optional>

namespace veloxa {

class TabOutOfPage {
 public:
  explicit TabOutOfPage(GtkWidget* view);
  ~TabOutOfPage();
  TabOutOfPage(const TabOutOfPage&) = delete;
  TabOutOfPage& operator=(const TabOutOfPage&) = delete;

 private:
  struct Press {
    guint keyval;
    guint32 time;
    guint16 keycode;
    bool operator==(const Press&) const = default;
  };

  static gboolean OnViewKeyPress(GtkWidget* view, GdkEventKey* event, gpointer self);
  static void OnWindowSetFocus(GtkWindow* window, GtkWidget* focus, gpointer self);
  static void OnHierarchyChanged(GtkWidget* view, GtkWidget* previous_toplevel, gpointer self);
  static gboolean OnWindowKeyPress(GtkWidget* window, GdkEventKey* event, gpointer self);

  void WatchWindow(GtkWidget* window);

  GtkWidget* view_;
  GtkWidget* window_ = nullptr;
  // The last Tab pressed in the page, and the one to drop when it comes
  // back to the window after the engine has moved the focus for it.
  std::optional<Press> pending_;
  std::optional<Press> drop_;
};

}  // namespace veloxa
