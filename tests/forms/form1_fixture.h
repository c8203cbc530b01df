// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window with a fake web view, the manual clock and recorded
// message boxes, over a private drive folder.
#include "about/form2.h"
#include "app/program_windows.h"
#include "browser/form1.h"
#include "browser/state_files.h"
#include "core/drive_c.h"
#include "dialogs/form11.h"
#include "dialogs/form4.h"
#include "dialogs/form5.h"
#include "dialogs/form9.h"
#include "fakes/fake_browsing_data.h"
#include "fakes/fake_file_dialogs.h"
#include "fakes/fake_keystrokes.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_print_service.h"
#include "fakes/fake_web_view.h"
#include "fakes/manual_clock.h"
#include "online/form6.h"
#include "support/form1_probes.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "tools/form10.h"
#include "tools/form13.h"
#include "tools/form14.h"
#include "tools/form15.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace veloxa {

using test_support::History;
using test_support::Pump;
using test_support::ReadBytes;
using test_support::WriteBytes;

// Runs the main loop until the condition holds, for at most two seconds.
inline void PumpUntil(const std::function<bool()>& done) { test_support::RunUntil(done, std::chrono::seconds(2)); }

class BrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(DriveCRoot());
    DefineWindows(windows, {web, clock, boxes, keys, settings, browsing_data, dialogs, printer});
  }

  void TearDown() override { Pump(); }

  // Starts the program as main() does: load, then show.
  Form1& Start() {
    Form1* form = windows.Show<Form1>();
    Pump();
    return *form;
  }

  // Lets a plain window stand in for a side window that is not under test.
  void DefineProbeWindow(WindowKey window) {
    windows.Define(window, [] { return std::make_unique<Form>(); });
  }
  bool Visible(WindowKey window) const {
    Form* instance = windows.Instance(window);
    return instance && instance->get_visible();
  }
  // Lets time pass on the window's clock, and handles what it brought.
  void Elapse(std::int64_t ms) {
    clock.Advance(ms);
    Pump();
  }
  std::filesystem::path HomePageFile() const { return MapDriveC(kHomePageFile); }
  std::filesystem::path LastAddressFile() const { return MapDriveC(kLastAddressFile); }

  FakeWebView web;
  ManualClock clock;
  FakeMessageBoxes boxes;
  FakeKeystrokes keys;
  Settings settings;
  FakeBrowsingData browsing_data;
  FakeFileDialogs dialogs;
  FakePrintService printer;
  int quits = 0;
  WindowRegistry windows{[this] { ++quits; }};
};

}  // namespace veloxa
