// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The private X display every case of a test binary shares, with openbox on
// it when VELOXA_TEST_WINDOW_MANAGER is set, and GTK started on it once.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include "support/keys_probe.h"
// clang-format on

namespace veloxa::keys_test {

class DisplayEnvironment : public testing::Environment {
 public:
  // program: the name GTK gives the test's own windows.
  explicit DisplayEnvironment(std::string program) : program_(std::move(program)) {}

  void SetUp() override {
    display_ = std::make_unique<PrivateDisplay>(std::getenv("VELOXA_TEST_WINDOW_MANAGER") != nullptr);
    gdk_set_allowed_backends("x11");
    static int argc = 1;
    static char* args[] = {program_.data(), nullptr};
    static char** argv = args;
    static Gtk::Main kit(argc, argv);
  }
  void TearDown() override { display_.reset(); }

  static Display* display() { return display_->display(); }
  static bool window_manager() { return display_->window_manager(); }

 private:
  std::string program_;
  static inline std::unique_ptr<PrivateDisplay> display_;
};

}  // namespace veloxa::keys_test
