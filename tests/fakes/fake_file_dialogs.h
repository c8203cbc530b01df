// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Open and save dialogs that answer from a script: each dialog takes the
// next answer (a path, or nothing for Cancel) and records what it was shown
// with and where it started. With no answer left, a dialog is cancelled.
#include "controls/file_dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace veloxa {

struct ShownFileDialog {
  enum class Kind { Open, Save };
  Kind kind;
  std::string filter;
  std::filesystem::path start;
};

class FakeFileDialogs : public FileDialogs {
 public:
  std::optional<std::filesystem::path> ShowOpen(const std::string& filter, const std::filesystem::path& folder,
                                                Gtk::Window*) override {
    return Answer(ShownFileDialog::Kind::Open, filter, folder);
  }
  std::optional<std::filesystem::path> ShowSave(const std::string& filter, const std::filesystem::path& file,
                                                Gtk::Window*) override {
    return Answer(ShownFileDialog::Kind::Save, filter, file);
  }

  std::deque<std::optional<std::filesystem::path>> answers;
  std::vector<ShownFileDialog> shown;
  std::function<void()> while_open;

 private:
  std::optional<std::filesystem::path> Answer(ShownFileDialog::Kind kind, const std::string& filter,
                                              const std::filesystem::path& start) {
    shown.push_back({kind, filter, start});
    if (while_open) while_open();
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace veloxa
