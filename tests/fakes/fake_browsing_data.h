// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web engine's browsing data, recording what it was asked to do. As the
// engine does, it finishes a clearing late, from the main loop once the call
// has returned; with answer_by_itself false, only when the test calls
// Answer(). on_reopen runs as the cookie file is reopened.
#include "web/browsing_data.h"

#include <glibmm/main.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace veloxa {

class FakeBrowsingData : public BrowsingData {
 public:
  ~FakeBrowsingData() override { answer_later_.disconnect(); }

  void ClearWebsiteData(sigc::slot<void()> done) override {
    calls.push_back("clear");
    pending_ = std::move(done);
    if (answer_by_itself) {
      answer_later_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &FakeBrowsingData::AnswerLate));
    }
  }
  void ReopenCookieStorage() override {
    calls.push_back("reopen");
    if (on_reopen) on_reopen();
  }

  void Answer() {
    sigc::slot<void()> done = std::move(pending_);
    pending_ = {};
    done();
  }

  bool answer_by_itself = true;
  std::vector<std::string> calls;
  std::function<void()> on_reopen;

 private:
  bool AnswerLate() {
    Answer();
    return false;
  }

  sigc::slot<void()> pending_;
  sigc::connection answer_later_;
};

}  // namespace veloxa
