// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/desktop_color_scheme.h"

#include <gtk/gtk.h>

#include <memory>

namespace veloxa {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";

void SetPrefersDark(bool dark) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

}  // namespace

// What an answer from the bus comes back to: the follower, unless it has
// gone in the meantime (GIO may hand over an answer that was already on its
// way when the call was cancelled).
struct DesktopColorScheme::Caller {
  DesktopColorScheme* follower;
  std::shared_ptr<bool> alive;

  static DesktopColorScheme* Take(gpointer data, std::unique_ptr<Caller>& owned) {
    owned.reset(static_cast<Caller*>(data));
    return *owned->alive ? owned->follower : nullptr;
  }
};

DesktopColorScheme::DesktopColorScheme() : cancellable_(g_cancellable_new()), alive_(std::make_shared<bool>(true)) {
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  gtk_prefers_dark_ = dark;
  g_bus_get(G_BUS_TYPE_SESSION, cancellable_, OnBus, NewCaller());
}

DesktopColorScheme::~DesktopColorScheme() {
  *alive_ = false;
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (bus_) {
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
  SetPrefersDark(gtk_prefers_dark_);
}

gpointer DesktopColorScheme::NewCaller() { return new Caller{this, alive_}; }

void DesktopColorScheme::OnBus(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Caller> caller;
  DesktopColorScheme* me = Caller::Take(data, caller);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  // No session bus: no portal either.
  if (!bus) return g_error_free(error);
  if (!me) return g_object_unref(bus);
  me->bus_ = bus;
  me->subscription_ = g_dbus_connection_signal_subscribe(
      bus, kPortal, kSettings, "SettingChanged", kPortalPath, kAppearance, G_DBUS_SIGNAL_FLAGS_NONE, OnChanged,
      me->NewCaller(), [](gpointer data) { delete static_cast<Caller*>(data); });
  g_dbus_connection_call(bus, kPortal, kPortalPath, kSettings, "Read", g_variant_new("(ss)", kAppearance, kColorScheme),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, me->cancellable_, OnRead, me->NewCaller());
}

void DesktopColorScheme::OnRead(GObject* bus, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Caller> caller;
  DesktopColorScheme* me = Caller::Take(data, caller);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  // No portal, or one without the key: GTK's setting stands.
  if (!reply) return g_error_free(error);
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  if (me) me->Apply(value);
  g_variant_unref(value);
  g_variant_unref(reply);
}

void DesktopColorScheme::OnChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant* parameters, gpointer data) {
  const auto* caller = static_cast<const Caller*>(data);
  if (!*caller->alive || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", nullptr, &key, &value);
  if (g_strcmp0(key, kColorScheme) == 0) caller->follower->Apply(value);
  g_variant_unref(value);
}

void DesktopColorScheme::Apply(GVariant* value) {
  // Older portals answer Read with the value wrapped once more.
  GVariant* scheme = g_variant_ref(value);
  while (g_variant_is_of_type(scheme, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(scheme);
    g_variant_unref(scheme);
    scheme = inner;
  }
  if (g_variant_is_of_type(scheme, G_VARIANT_TYPE_UINT32)) {
    const guint32 preference = g_variant_get_uint32(scheme);
    SetPrefersDark(preference == 1 || (preference != 2 && gtk_prefers_dark_));
  }
  g_variant_unref(scheme);
}

}  // namespace veloxa
