// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browser_program.h"

#include "app/program_windows.h"
#include "browser/form1.h"
#include "controls/menu_item_accessibles.h"
#include "controls/notebook_page_accessibles.h"
#include "controls/tree_view_accessibles.h"
#include "web/webkit_context.h"

#include <glib-unix.h>
#include <gtkmm/entry.h>
#include <gdk/gdkx.h>

#include <csignal>
#include <iostream>

namespace veloxa {

namespace {
// The accessibility mends go before the first window; the memory limit
// before the first web view.
Settings PrepareServices(const std::optional<HardwareAcceleration>& acceleration) {
  MendMenuItemAccessibleClicks();
  MendNotebookPageAccessibles();
  MendTreeViewCellPlaces();
  Settings settings = LoadSettings(SettingsFile(), std::cerr);
  SetWebProcessMemoryLimit(settings.web_process_memory_limit_mb);
  EngineOptions engine = settings.engine;
  if (acceleration) engine.hardware_acceleration = *acceleration;
  SetEngineOptions(engine);
  return settings;
}

constexpr std::array<int, 3> kEndingSignals{SIGTERM, SIGHUP, SIGINT};

// A signal ignored at start stays ignored: the caller asked for that, as
// nohup does for the terminal's hang-up.
bool Ignored(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
}  // namespace

BrowserProgram::BrowserProgram(const Glib::RefPtr<Gtk::Application>& app, const std::optional<std::string>& address,
                               const std::optional<HardwareAcceleration>& acceleration)
    : app_(app), settings_(PrepareServices(acceleration)), windows_([this] { app_->quit(); }) {
  app_->hold();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (!Ignored(kEndingSignals[i]))
      signal_sources_[i] = g_unix_signal_add(kEndingSignals[i], &BrowserProgram::EndOnSignal, this);
  }
  query_end_ = g_signal_connect(app_->gobj(), "query-end", G_CALLBACK(&BrowserProgram::SessionEnding), this);

  web_.SetMemoryWatchdog(&memory_watchdog_);
  DefineWindows(windows_, {web_, clock_, boxes_, keys_, settings_, browsing_data_, dialogs_, printer_, address});
  windows_.Show<Form1>();
}

BrowserProgram::~BrowserProgram() {
  for (guint source : signal_sources_) {
    if (source) g_source_remove(source);
  }
  g_signal_handler_disconnect(app_->gobj(), query_end_);
}

void BrowserProgram::HandOver(const std::optional<std::string>& address) {
  Form1* form = windows_.Instance<Form1>();
  if (!form || windows_.ended()) return;
  if (address) {
    form->Combo1.get_entry()->set_text(*address);
    form->Navigate(*address);
  }
  // The window manager brings a window to the front for a request newer
  // than the user's last input; a start from a terminal or a desktop entry
  // is that, but carries no time of its own.
  gtk_window_present_with_time(form->gobj(), gdk_x11_get_server_time(form->get_window()->gobj()));
}

gboolean BrowserProgram::EndOnSignal(gpointer program) {
  auto& self = *static_cast<BrowserProgram*>(program);
  if (!self.windows_.ended()) {
    self.SaveLastAddress();
    self.windows_.EndProgram();
  }
  return G_SOURCE_CONTINUE;
}

// The session may still be cancelled: the program goes on, and the session
// manager ends it when the session does end.
void BrowserProgram::SessionEnding(GtkApplication*, gpointer program) {
  static_cast<BrowserProgram*>(program)->SaveLastAddress();
}

void BrowserProgram::SaveLastAddress() {
  if (Form1* form = windows_.Instance<Form1>()) form->SaveLastAddress();
}

}  // namespace veloxa
