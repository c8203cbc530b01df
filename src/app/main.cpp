// Veloxa starts here: the command-line options, then the window registry
// with every window the program has, then the main window.
#include "app/program_windows.h"
#include "browser/form1.h"
#include "browser/state_files.h"
#include "controls/file_dialogs.h"
#include "controls/fonts.h"
#include "controls/menu_item_accessibles.h"
#include "controls/message_box.h"
#include "controls/notebook_page_accessibles.h"
#include "controls/print_service.h"
#include "controls/tree_view_accessibles.h"
#include "core/clock.h"
#include "core/drive_c.h"
#include "settings/set_password.h"
#include "settings/settings.h"
#include "web/browsing_data.h"
#include "web/webkit_context.h"
#include "web/webkit_view.h"
#include "x11/x11_keystrokes.h"
#include "x11/x11_oversized_requests.h"

#include <gtkmm/main.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

void PrintVersion() { std::cout << "Veloxa 5.0 (build " << VELOXA_BUILD_ID << ")\n"; }

void PrintHelp() {
  using veloxa::MapDriveC;
  std::cout << "Usage: veloxa [OPTION]\n"
               "A desktop web browser.\n\n"
               "Options:\n"
               "  --help                   show this help and exit\n"
               "  --version                show the version and exit\n"
               "  --set-sign-in-password   read a new sign-in password from standard input\n"
               "                           and store its hash in the settings file\n"
               "  --hardware-acceleration=never|on-demand|always\n"
               "                           how pages are drawn, in place of the settings file's\n\n"
               "Files:\n"
               "  " << veloxa::SettingsFile().string() << "\n      settings (site addresses, sign-in password hash,\n"
               "      memory limit of the web pages)\n"
               "  " << MapDriveC(veloxa::kHomePageFile).string() << "\n      home page\n"
               "  " << MapDriveC(veloxa::kLastAddressFile).string() << "\n      address shown at the last close\n"
               "  " << MapDriveC(veloxa::kCookiesFolder).string() << "\n      cookies\n"
               "  " << MapDriveC(veloxa::kCacheFolder).string() << "\n      page cache\n"
               "The drive folder " << veloxa::DriveCRoot().string()
            << " stands for drive C: of the program's Windows paths.\n";
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kAcceleration = "--hardware-acceleration=";
  std::optional<veloxa::HardwareAcceleration> acceleration;
  if (argc == 2 && std::string_view(argv[1]).substr(0, kAcceleration.size()) == kAcceleration) {
    acceleration = veloxa::ParseHardwareAcceleration(std::string_view(argv[1]).substr(kAcceleration.size()));
    if (!acceleration) {
      std::cerr << "veloxa: " << argv[1] << ": give never, on-demand or always (try --help)\n";
      return 2;
    }
  } else if (argc > 1) {
    const bool known = std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0 ||
                       std::strcmp(argv[1], "--set-sign-in-password") == 0;
    if (known && argc > 2) {
      std::cerr << "veloxa: " << argv[1] << " takes no arguments, not " << argv[2] << " (try --help)\n";
      return 2;
    }
    if (std::strcmp(argv[1], "--version") == 0) return PrintVersion(), 0;
    if (std::strcmp(argv[1], "--help") == 0) return PrintHelp(), 0;
    if (std::strcmp(argv[1], "--set-sign-in-password") == 0)
      return veloxa::RunSetSignInPassword(std::cin, std::cout, std::cerr);
    std::cerr << "veloxa: unknown option " << argv[1] << " (try --help)\n";
    return 2;
  }

  gdk_set_allowed_backends("x11");
  veloxa::LoadFontAliases();
  Gtk::Main kit(argc, argv);
  veloxa::KeepOversizedRequestsNonFatal();
  veloxa::MendMenuItemAccessibleClicks();
  veloxa::MendNotebookPageAccessibles();
  veloxa::MendTreeViewCellPlaces();

  const veloxa::Settings settings = veloxa::LoadSettings(veloxa::SettingsFile(), std::cerr);
  veloxa::SetWebProcessMemoryLimit(settings.web_process_memory_limit_mb);
  veloxa::EngineOptions engine = settings.engine;
  if (acceleration) engine.hardware_acceleration = *acceleration;
  veloxa::SetEngineOptions(engine);
  veloxa::GlibClock clock;
  veloxa::GtkMessageBoxes boxes;
  veloxa::GtkFileDialogs dialogs;
  veloxa::GtkPrintService printer;
  // The windows go before the web view and the services they use.
  veloxa::WebKitView web;
  veloxa::WebKitBrowsingData browsing_data;
  veloxa::X11Keystrokes keys;
  veloxa::WindowRegistry windows([] { Gtk::Main::quit(); });

  veloxa::DefineWindows(windows, {web, clock, boxes, keys, settings, browsing_data, dialogs, printer});

  windows.Show<veloxa::Form1>();
  Gtk::Main::run();
  return 0;
}
