// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running browser: the real services, every window the program has,
// and the main window, open on an address or on the last one. There is one
// per desktop session (its session bus): a later start hands its address
// over to it.
// SIGTERM, SIGHUP and SIGINT end it as closing the main window does, last
// address saved; when the desktop session ends it saves the last address
// before the session ends it.
#include "controls/file_dialogs.h"
#include "controls/message_box.h"
#include "controls/print_service.h"
#include "core/clock.h"
#include "registry/window_registry.h"
#include "settings/settings.h"
#include "web/browsing_data.h"
#include "web/web_process_watchdog.h"
#include "web/webkit_view.h"
#include "x11/x11_keystrokes.h"

#include <gtkmm/application.h>

#include <array>
#include <optional>
#include <string>

namespace veloxa {

class BrowserProgram {
 public:
  // Holds `app` running until the program ends.
  BrowserProgram(const Glib::RefPtr<Gtk::Application>& app, const std::optional<std::string>& address,
                 const std::optional<HardwareAcceleration>& acceleration);
  ~BrowserProgram();
  BrowserProgram(const BrowserProgram&) = delete;
  BrowserProgram& operator=(const BrowserProgram&) = delete;

  // A later start of the program: the main window opens its address, as
  // Go! opens a typed one, and comes to the front.
  void HandOver(const std::optional<std::string>& address);

 private:
  static gboolean EndOnSignal(gpointer program);
  static void SessionEnding(GtkApplication* app, gpointer program);
  void SaveLastAddress();

  Glib::RefPtr<Gtk::Application> app_;
  const Settings settings_;
  GlibClock clock_;
  // Ends a page's process over the memory limit; outlives the web view
  // and rides on the clock's wake-up a second.
  WebProcessWatchdog memory_watchdog_{clock_, settings_.web_process_memory_limit_mb};
  GtkMessageBoxes boxes_;
  GtkFileDialogs dialogs_;
  GtkPrintService printer_;
  // The windows go before the web view and the services they use.
  WebKitView web_;
  WebKitBrowsingData browsing_data_;
  X11Keystrokes keys_;
  WindowRegistry windows_;
  std::array<guint, 3> signal_sources_{};
  gulong query_end_ = 0;
};

}  // namespace veloxa
