// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer dialog that answers as scripted (print, cancel, or a failing
// job) and records every document printed.
#include "controls/print_service.h"

#include <string>
#include <vector>

namespace veloxa {

struct PrintedJob {
  std::string job;
  std::string text;
};

class FakePrintService : public PrintService {
 public:
  enum class Answer { Print, Cancel, Fail };

  Status PrintText(const std::string& job, const std::string& text, Gtk::Window*) override {
    ++dialogs;
    if (answer == Answer::Fail) return Status::Error("The text could not be printed: the printer is out of paper.");
    if (answer == Answer::Print) printed.push_back({job, text});
    return Status::Ok();
  }

  Answer answer = Answer::Print;
  int dialogs = 0;
  std::vector<PrintedJob> printed;
};

}  // namespace veloxa
