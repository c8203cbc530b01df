// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the address list of the main window as pages finishing with long
// addresses do, then opens it as Alt+Down does, and prints how long each
// append took, how long opening kept the window from drawing, and how much
// memory each entry took.
//
//   addrlist_driver ENTRIES KILOBYTES [PER_SECOND]
//
// PER_SECOND paces the appends as pages finishing one after another would
// (a page must load before it can add its address again); without it they
// come back to back, faster than any page can finish.
//
// Built against any revision of the program: it reaches the window only
// through what every revision has (the web view's DocumentComplete and
// the combo box's popup).
#include "app/program_windows.h"
#include "browser/form1.h"
#include "fakes/fake_browsing_data.h"
#include "fakes/fake_file_dialogs.h"
#include "fakes/fake_keystrokes.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_print_service.h"
#include "fakes/fake_web_view.h"

#include <glib.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Seconds() { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

// The longest the main loop went without running a 10 ms timeout, over
// `seconds`: how long the window was frozen at a time.
double LongestStall(double seconds) {
  double last = Seconds(), longest = 0;
  const double end = last + seconds;
  while (Seconds() < end) {
    bool ticked = false;
    g_timeout_add(
        10,
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &ticked);
    while (!ticked) Gtk::Main::iteration(true);
    const double now = Seconds();
    longest = std::max(longest, now - last - 0.010);
    last = now;
  }
  return longest;
}

long ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
  return 0;
}

// The list, whatever draws it, is a pop-up window of the program's.
bool ListShown() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_window_type() == Gtk::WINDOW_POPUP && window->get_mapped()) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: addrlist_driver ENTRIES KILOBYTES [PER_SECOND]\n");
    return 2;
  }
  const int entries = std::atoi(argv[1]);
  const std::size_t pad = static_cast<std::size_t>(std::atol(argv[2])) * 1024;
  const double per_second = argc > 3 ? std::atof(argv[3]) : 0;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  gdk_set_allowed_backends("x11");
  Gtk::Main kit(argc, argv);

  veloxa::FakeWebView web;
  veloxa::GlibClock clock;
  veloxa::FakeMessageBoxes boxes;
  veloxa::FakeKeystrokes keys;
  veloxa::Settings settings;
  veloxa::FakeBrowsingData browsing_data;
  veloxa::FakeFileDialogs dialogs;
  veloxa::FakePrintService printer;
  veloxa::WindowRegistry windows{[] {}};
  veloxa::DefineWindows(windows, {web, clock, boxes, keys, settings, browsing_data, dialogs, printer});
  veloxa::Form1& form = *windows.Show<veloxa::Form1>();
  form.resize(1200, 900);
  while (!form.get_mapped()) Gtk::Main::iteration(true);
  LongestStall(0.5);

  // Each address differs from the others at its start, as a page's counter
  // makes them.
  std::string address;
  std::vector<double> appends;
  appends.reserve(entries);
  const long before = ResidentBytes();
  const double start = Seconds();
  for (int i = 0; i < entries; ++i) {
    address = "http://bench.test/again.html?n=" + std::to_string(i) + "&pad=";
    address.append(pad, 'p');
    if (per_second > 0) {
      const double due = start + i / per_second;
      if (Seconds() < due) g_usleep(static_cast<gulong>((due - Seconds()) * 1e6));
    }
    const double append = Seconds();
    web.Finish(address);
    appends.push_back(Seconds() - append);
  }
  double appended = 0;
  for (const double seconds : appends) appended += seconds;
  std::printf("append_mean_seconds %.9f\n", appended / entries);
  // A lone slow append among thousands is more often the kernel holding
  // back a writer of many dirty pages than the list: the share of slow
  // ones tells them apart.
  std::sort(appends.begin(), appends.end());
  std::printf("append_slowest_seconds %.6f\n", appends.back());
  std::printf("append_p999_seconds %.6f\n", appends[appends.size() * 999 / 1000]);
  std::printf("append_over_1ms_count %ld\n",
              static_cast<long>(appends.end() - std::upper_bound(appends.begin(), appends.end(), 0.001)));
  std::printf("longest_stall_after_appends_seconds %.3f\n", LongestStall(1.0));
  const long filled = ResidentBytes();
  std::printf("memory_per_entry_bytes %ld\n", (filled - before) / entries);

  const double opening = Seconds();
  gtk_combo_box_popup(GTK_COMBO_BOX(form.Combo1.gobj()));
  const double call = Seconds() - opening;
  double longest = 0;
  while (!ListShown() && Seconds() - opening < 3600) longest = std::max(longest, LongestStall(0.05));
  std::printf("open_call_seconds %.3f\n", call);
  std::printf("open_shown_seconds %.3f\n", Seconds() - opening);
  longest = std::max(longest, LongestStall(2.0));
  std::printf("longest_stall_after_open_seconds %.3f\n", longest);
  std::printf("open_block_seconds %.3f\n", std::max(call, longest));
  std::printf("memory_open_bytes %ld\n", ResidentBytes() - filled);
  return ListShown() ? 0 : 1;
}
