// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pages follow the desktop's dark preference through GTK's
// gtk-application-prefer-dark-theme, which the engine reads for a page's
// prefers-color-scheme. A desktop that keeps its colour scheme in the
// Settings portal (org.freedesktop.appearance color-scheme) sets it from
// there, now and whenever the desktop changes it; without a portal GTK's
// own setting stands, and nothing waits for an answer.
#include <gio/gio.h>

#include <memory>

namespace veloxa {

class DesktopColorScheme {
 public:
  DesktopColorScheme();
  // Gives GTK back the setting it had.
  ~DesktopColorScheme();
  DesktopColorScheme(const DesktopColorScheme&) = delete;
  DesktopColorScheme& operator=(const DesktopColorScheme&) = delete;

 private:
  struct Caller;
  gpointer NewCaller();
  static void OnBus(GObject* source, GAsyncResult* result, gpointer caller);
  static void OnRead(GObject* bus, GAsyncResult* result, gpointer caller);
  static void OnChanged(GDBusConnection* bus, const gchar* sender, const gchar* path, const gchar* interface,
                        const gchar* signal, GVariant* parameters, gpointer caller);

  // The portal's value: 1 prefers dark, 2 prefers light, 0 says nothing.
  void Apply(GVariant* value);

  GCancellable* cancellable_;
  std::shared_ptr<bool> alive_;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  bool gtk_prefers_dark_;
};

}  // namespace veloxa
