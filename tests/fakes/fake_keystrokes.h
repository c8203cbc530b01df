// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keystroke services that record what they were asked to do.
#include "core/key_string.h"
#include "x11/keystrokes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace veloxa {

class FakeKeystrokes : public Keystrokes {
 public:
  bool ActivateWindowByTitle(const std::string& title) override {
    activated.push_back(title);
    calls.push_back("activate " + title);
    if (window_exists) focus_elsewhere.clear();
    return window_exists;
  }
  std::optional<ClientProgram> ActivateClientByTitle(const std::string& title) override {
    if (!ActivateWindowByTitle(title)) return std::nullopt;
    return ClientProgram{1, 1, 1, title};
  }
  Status SendKeyString(const std::string& keys, bool wait) override {
    sent.push_back(wait ? keys + " (wait)" : keys);
    calls.push_back(sent.back());
    return answer ? answer(keys, wait) : Status::Ok();
  }
  // The focus is checked as the real service checks it: a call finds it
  // elsewhere before it types, or it leaves while the keys go out. A call
  // that does not wait returns before it learns of that; the next finds
  // the focus gone.
  TypedKeys SendKeyStringTo(const ClientProgram& client, const std::string& keys, bool wait) override {
    TypedKeys typed{SendKeyString(keys, wait), 0, Taps(keys)};
    if (!typed.status) return typed;
    if (!focus_elsewhere.empty()) {
      typed.status = Status::Error("The keyboard focus is on \"" + focus_elsewhere + "\", which is not a window of \"" +
                                   client.title + "\".");
      return typed;
    }
    typed.typed = std::min(typed.total, keys_before_focus_leaves);
    keys_before_focus_leaves -= typed.typed;
    if (typed.typed < typed.total) {
      focus_elsewhere = focus_leaves_for;
      if (wait) typed.status = Status::Error("The keyboard focus went to \"" + focus_elsewhere + "\".");
    }
    return typed;
  }
  void MakeTopmost(Gtk::Window&) override { ++made_topmost; }
  Status StartProgram(const std::string& path) override {
    started.push_back(path);
    return start_result;
  }

  static std::size_t Taps(const std::string& keys) {
    const std::vector<KeyAction> actions = ParseKeyString(keys).actions;
    return static_cast<std::size_t>(std::count_if(actions.begin(), actions.end(), [](const KeyAction& a) {
      return a.kind == KeyAction::Kind::kChar || a.kind == KeyAction::Kind::kKey;
    }));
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
  // The title of another program's window that has the keyboard focus;
  // empty while the client's has it. Activating the client takes it back.
  std::string focus_elsewhere;
  // How many more keys the client's windows take before the focus leaves
  // them for the window titled focus_leaves_for.
  std::size_t keys_before_focus_leaves = static_cast<std::size_t>(-1);
  std::string focus_leaves_for = "Terminal";
};

}  // namespace veloxa
