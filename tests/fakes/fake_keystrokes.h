#pragma once
// Keystroke services that record what they were asked to do.
#include "x11/keystrokes.h"

#include <functional>
#include <string>
#include <vector>

namespace veloxa {

class FakeKeystrokes : public Keystrokes {
 public:
  bool ActivateWindowByTitle(const std::string& title) override {
    activated.push_back(title);
    calls.push_back("activate " + title);
    return window_exists;
  }
  Status SendKeyString(const std::string& keys, bool wait) override {
    sent.push_back(wait ? keys + " (wait)" : keys);
    calls.push_back(sent.back());
    return answer ? answer(keys, wait) : Status::Ok();
  }
  void MakeTopmost(Gtk::Window&) override { ++made_topmost; }
  Status StartProgram(const std::string& path) override {
    started.push_back(path);
    return start_result;
  }

  bool window_exists = true;
  Status start_result = Status::Ok();
  std::vector<std::string> activated;
  std::vector<std::string> sent;
  std::vector<std::string> started;
  int made_topmost = 0;
  // Activations and key strings in the order they came.
  std::vector<std::string> calls;
  // Runs for each key string sent, as the target takes it (a test can act
  // while a waiting call waits); what it returns is the call's result.
  std::function<Status(const std::string& keys, bool wait)> answer;
};

}  // namespace veloxa
