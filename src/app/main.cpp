// SPDX-License-Identifier: GPL-3.0-or-later
// Veloxa starts here: the command-line options, then one browser per
// desktop session. A start while the browser runs hands its address over to
// the running one and ends.
#include "app/browser_program.h"
#include "app/command_line.h"
#include "browser/state_files.h"
#include "controls/fonts.h"
#include "core/drive_c.h"
#include "settings/set_password.h"
#include "settings/settings.h"
#include "web/webkit_context.h"
#include "x11/x11_oversized_requests.h"

#include <gtk/gtk.h>
#include <gtkmm/application.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kApplicationId = "org.veloxa.Veloxa";

void PrintVersion() { std::cout << "Veloxa " << VELOXA_VERSION << " (build " << VELOXA_BUILD_ID << ")\n"; }

void PrintFile(const std::filesystem::path& path, const char* what) {
  std::cout << "  " << path.string() << "\n      " << what << '\n';
}

void PrintHelp() {
  using veloxa::MapDriveC;
  std::cout << "Usage: veloxa [OPTION]\n"
               "       veloxa [--] [ADDRESS | FILE]\n"
               "A desktop web browser. It opens the address or file named, or else the\n"
               "address shown at the last close. While it runs, a new start opens the\n"
               "address in the running browser's window and brings that to the front.\n\n"
               "Options:\n"
               "  --help                   show this help and exit\n"
               "  --version                show the version and exit\n"
               "  --set-sign-in-password   read a new sign-in password from standard input\n"
               "                           and store its hash in the settings file\n"
               "  --display=DISPLAY        the X display to use\n"
               "  --hardware-acceleration=never|on-demand|always\n"
               "                           how pages are drawn, in place of the settings file's\n"
               "  --                       what follows is an address or file, even when it\n"
               "                           starts with '-'\n\n"
               "Files:\n";
  PrintFile(veloxa::SettingsFile(),
            "settings (site addresses, sign-in password hash, memory limit of\n"
            "      the web pages, zoom, spell checking, hardware acceleration, the\n"
            "      content blocker's rule list)");
  PrintFile(MapDriveC(veloxa::kHomePageFile), "home page");
  PrintFile(MapDriveC(veloxa::kLastAddressFile), "address shown at the last close");
  PrintFile(MapDriveC(veloxa::kCookiesFile), "cookies");
  PrintFile(MapDriveC(veloxa::kCacheFolder), "page cache, marked for backup programs to skip");
  PrintFile(std::filesystem::path(g_get_user_cache_dir()) / "veloxa",
            "the content blocker's compiled rules, and the address list's long\n"
            "      addresses while the program runs");
  PrintFile(MapDriveC(veloxa::kSiteDataFolder), "the pages' local storage and databases");
  PrintFile(std::filesystem::path(g_get_user_config_dir()) / "enchant",
            "the spell checker's own word lists, which other programs share");
  std::cout << "The drive folder " << veloxa::DriveCRoot().string()
            << " stands for drive C: of the program's Windows paths.\n";
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

// Handed to the browser when this start is the first; handed over to the
// running browser's process when it is a later one.
int OnCommandLine(const Glib::RefPtr<Gio::ApplicationCommandLine>& line, const Glib::RefPtr<Gtk::Application>& app,
                  std::unique_ptr<veloxa::BrowserProgram>& program) {
  int argc = 0;
  char** argv = line->get_arguments(argc);
  // What a later start hands over is checked again: any program on the
  // session bus can send it.
  const veloxa::StartRequest request = veloxa::ParseCommandLine(Arguments(argc, argv));
  g_strfreev(argv);
  if (request.action != veloxa::StartRequest::Action::Run) {
    const std::string why = request.refusal.empty() ? "the running browser takes an address only" : request.refusal;
    line->printerr("veloxa: " + why + '\n');
    return 2;
  }
  if (program) {
    program->HandOver(request.address);
  } else {
    program = std::make_unique<veloxa::BrowserProgram>(app, request.address, request.acceleration);
  }
  return 0;
}

int RunBrowser(const char* name, const veloxa::StartRequest& request) {
  veloxa::KeepOversizedRequestsNonFatal();
  auto app = Gtk::Application::create(kApplicationId, Gio::APPLICATION_HANDLES_COMMAND_LINE);
  // The session's end is told to the program (query-end) only when it is
  // registered with the session manager.
  app->property_register_session() = true;
  std::unique_ptr<veloxa::BrowserProgram> program;
  app->signal_command_line().connect(sigc::bind(sigc::ptr_fun(&OnCommandLine), app, sigc::ref(program)), false);
  std::vector<std::string> arguments{name};
  if (request.acceleration)
    arguments.push_back(std::string(veloxa::kAccelerationOption) +
                        std::string(veloxa::HardwareAccelerationName(*request.acceleration)));
  if (request.address) arguments.push_back(*request.address);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  const int status = app->run(static_cast<int>(argv.size()), argv.data());
  program.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  gdk_set_allowed_backends("x11");
  // GTK's own options (--display) go first; the display opens below.
  gtk_parse_args(&argc, &argv);
  const veloxa::StartRequest request = veloxa::ParseCommandLine(Arguments(argc, argv));
  switch (request.action) {
    case veloxa::StartRequest::Action::Help:
      return PrintHelp(), 0;
    case veloxa::StartRequest::Action::Version:
      return PrintVersion(), 0;
    case veloxa::StartRequest::Action::SetSignInPassword:
      return veloxa::RunSetSignInPassword(std::cin, std::cout, std::cerr);
    case veloxa::StartRequest::Action::Refuse:
      std::cerr << "veloxa: " << request.refusal << " (try --help)\n";
      return 2;
    case veloxa::StartRequest::Action::Run:
      break;
  }

  veloxa::LoadFontAliases();
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = gdk_get_display_arg_name();
    if (!display) display = g_getenv("DISPLAY");
    std::cerr << "veloxa: Veloxa needs X11 or XWayland, and "
              << (display && *display ? "cannot open the X display " + std::string(display)
                                      : std::string("no X display is set (DISPLAY)"))
              << '\n';
    return 1;
  }
  // The web engine's processes, and the programs the file utilities start,
  // open the display that DISPLAY names: the one --display chose.
  g_setenv("DISPLAY", gdk_display_get_name(gdk_display_get_default()), TRUE);
  return RunBrowser(argv[0], request);
}
