// SPDX-License-Identifier: GPL-3.0-or-later
// Opens or saves one file in the notepad, as File > Open and File > Save do,
// and prints how long each took and how long the window stayed frozen.
//
//   notepad_driver idle             the window only (the memory baseline)
//   notepad_driver open FILE        File > Open of FILE, and the layout after it
//   notepad_driver save FILE OUT    File > Open of FILE, then File > Save to OUT
#include "controls/fonts.h"
#include "controls/print_service.h"
#include "tools/form14.h"

#include <glib.h>
#include <gtkmm/main.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>

namespace {

using veloxa::MsgIcon;

// The dialogs answer with the files named on the command line.
class ScriptedDialogs : public veloxa::FileDialogs {
 public:
  std::optional<std::filesystem::path> ShowOpen(const std::string&, const std::filesystem::path&,
                                                Gtk::Window*) override {
    return Next();
  }
  std::optional<std::filesystem::path> ShowSave(const std::string&, const std::filesystem::path&,
                                                Gtk::Window*) override {
    return Next();
  }
  std::deque<std::filesystem::path> answers;

 private:
  std::optional<std::filesystem::path> Next() {
    if (answers.empty()) return std::nullopt;
    auto next = answers.front();
    answers.pop_front();
    return next;
  }
};

// A box means the command failed: the figures would mean nothing.
class FailingBoxes : public veloxa::MessageBoxes {
 public:
  void MsgBox(const std::string& text, MsgIcon, const std::string&, Gtk::Window*) override {
    std::fprintf(stderr, "notepad_driver: %s\n", text.c_str());
    failed = true;
  }
  bool AskYesNo(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window* parent) override {
    MsgBox(text, icon, title, parent);
    return false;
  }
  bool failed = false;
};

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: notepad_driver idle | open FILE | save FILE OUT\n");
    return 2;
  }
  const std::string mode = argv[1];
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  gdk_set_allowed_backends("x11");
  veloxa::LoadFontAliases();
  Gtk::Main kit(argc, argv);

  FailingBoxes boxes;
  ScriptedDialogs dialogs;
  veloxa::GtkPrintService printer;
  for (int i = 2; i < argc; ++i) dialogs.answers.emplace_back(argv[i]);
  veloxa::form14 notepad({boxes, dialogs, printer});
  notepad.show();
  while (!notepad.get_mapped()) Gtk::Main::iteration(true);
  LongestStall(0.5);

  if (mode == "open" || mode == "save") {
    const gint64 characters = static_cast<gint64>(std::filesystem::file_size(argv[2]));
    GtkTextBuffer* buffer = notepad.Text1.view().get_buffer()->gobj();
    const double start = Seconds();
    notepad.mnuFileOpen.activate();
    std::printf("open_handler_seconds %.3f\n", Seconds() - start);
    // The rest of the text goes in while the window draws and takes input,
    // the box read-only until it is all in; the test files are ASCII, one
    // character a byte, less the last CR LF.
    double longest = 0;
    while (gtk_text_buffer_get_char_count(buffer) < characters - 2 || !notepad.Text1.view().get_editable())
      longest = std::max(longest, LongestStall(0.05));
    std::printf("open_seconds %.3f\n", Seconds() - start);
    std::printf("longest_stall_while_opening_seconds %.3f\n", longest);
    // What the window does after: laying out the text, ten font ticks a
    // second.
    std::printf("longest_stall_after_open_seconds %.3f\n", LongestStall(3.0));
    if (mode == "open") {
      // GTK lays out every line in the background to know the text's height.
      const double laying_out = Seconds();
      double longest_step = 0;
      while (Gtk::Main::events_pending() && Seconds() - laying_out < 600) {
        const double step = Seconds();
        Gtk::Main::iteration(false);
        longest_step = std::max(longest_step, Seconds() - step);
      }
      std::printf("background_layout_seconds %.1f\n", Seconds() - start);
      std::printf("longest_stall_in_layout_seconds %.3f\n", longest_step);
    }
  }
  if (mode == "save") {
    const double start = Seconds();
    notepad.mnuFileSave.activate();
    std::printf("save_seconds %.3f\n", Seconds() - start);
    std::printf("saved_bytes %ju\n", static_cast<std::uintmax_t>(std::filesystem::file_size(argv[3])));
  }
  notepad.unset_focus();
  return boxes.failed ? 1 : 0;
}
