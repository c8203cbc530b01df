#pragma once
// The web engine's browsing data, recording what it was asked to do. It
// answers a clearing at once, or, with answer_at_once false, only when the
// test calls Answer(); on_reopen runs as the cookie file is reopened.
#include "web/browsing_data.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace veloxa {

class FakeBrowsingData : public BrowsingData {
 public:
  void ClearWebsiteData(sigc::slot<void()> done) override {
    calls.push_back("clear");
    pending_ = std::move(done);
    if (answer_at_once) Answer();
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

  bool answer_at_once = true;
  std::vector<std::string> calls;
  std::function<void()> on_reopen;

 private:
  sigc::slot<void()> pending_;
};

}  // namespace veloxa
