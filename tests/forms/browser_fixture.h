#pragma once
// The main window with a fake web view, the manual clock and recorded
// message boxes, over a private drive folder.
#include "app/window_registry.h"
#include "browser/form1.h"
#include "browser/state_files.h"
#include "dialogs/form4.h"
#include "fakes/fake_keystrokes.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_web_view.h"
#include "platform/drive_c.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace veloxa {

inline void Pump() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

// Runs the main loop until the condition holds, for at most two seconds.
inline void PumpUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) Gtk::Main::iteration(false), g_usleep(1000);
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(DriveCRoot());
    windows.define<Form1>([this] {
      return std::make_unique<Form1>(Form1Services{web, clock, boxes, keys, windows, settings});
    });
    windows.define<Form4>(
        [this] { return std::make_unique<Form4>(Form4Services{clock, boxes, windows, settings}); });
  }

  void TearDown() override { Pump(); }

  // Starts the program as main() does: load, then show.
  Form1& Start() {
    Form1* form = windows.show<Form1>();
    Pump();
    return *form;
  }

  // Stands in for a side window that is not under test: records its name
  // when shown.
  void DefineProbeWindow(const std::string& name) {
    windows.define(name, [] { return std::make_unique<VbWindow>(); });
  }
  bool Visible(const std::string& name) const {
    VbWindow* window = windows.instance(name);
    return window && window->get_visible();
  }
  void Tick() { clock.advance(200); Pump(); }
  std::vector<std::string> History(Form1& form) const {
    std::vector<std::string> entries;
    for (const auto& row : form.Combo1.get_model()->children()) {
      Glib::ustring text;
      row.get_value(0, text);
      entries.push_back(text);
    }
    return entries;
  }

  std::filesystem::path HomePageFile() const { return MapDriveC(kHomePageFile); }
  std::filesystem::path LastAddressFile() const { return MapDriveC(kLastAddressFile); }

  FakeWebView web;
  ManualClock clock;
  FakeMessageBoxes boxes;
  FakeKeystrokes keys;
  Settings settings;
  int quits = 0;
  WindowRegistry windows{[this] { ++quits; }};
};

}  // namespace veloxa
