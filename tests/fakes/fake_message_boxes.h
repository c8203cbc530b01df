// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes that record what they were asked to show. While a box is
// "open", the hook runs, so a test can advance the clock under it.
#include "controls/message_box.h"

#include <functional>
#include <string>
#include <vector>

namespace veloxa {

struct ShownBox {
  std::string text;
  MsgIcon icon;
  std::string title;
};

class FakeMessageBoxes : public MessageBoxes {
 public:
  void MsgBox(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window*) override {
    shown.push_back({text, icon, title});
    if (while_open) while_open();
  }

  // Answers with `yes`, as the user would.
  bool AskYesNo(const std::string& text, MsgIcon icon, const std::string& title, Gtk::Window* parent) override {
    MsgBox(text, icon, title, parent);
    return yes;
  }

  std::vector<ShownBox> shown;
  bool yes = false;
  std::function<void()> while_open;
};

}  // namespace veloxa
