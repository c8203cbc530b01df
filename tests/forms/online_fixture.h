// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-line service remote, opened from the address box as a user opens
// it, with the recorded keystrokes on the manual clock.
#include "form1_fixture.h"
#include "online/form6.h"
#include "online/form7.h"
#include "support/layout_check.h"
#include "support/user_input.h"

#include <gtkmm/entry.h>

namespace veloxa {

// How the recorded calls show the two activations.
inline constexpr const char* kActivateClient = "activate America  Online";
inline constexpr const char* kActivateRemote = "activate Options for Aol 4.0";

using test_support::CaptionOf;
using test_support::ExpectCaptionsFit;
using test_support::ExpectClientArea;
using test_support::ExpectPlaces;
using test_support::FocusedControl;
using test_support::PressKey;

class OnlineTest : public BrowserTest {
 protected:
  // Types the keyword into the address box and clicks Go!.
  Form6& OpenRemote(Form1& form, const std::string& keyword = "Options") {
    test_support::Go(form, keyword);
    Pump();
    return *windows.Instance<Form6>();
  }
  Form7& WriteMail(Form6& remote) {
    remote.Command3.clicked();
    Pump();
    return *windows.Instance<Form7>();
  }

  // Runs the clock to `ms` after the start and returns the calls made on
  // the way.
  std::vector<std::string> Until(std::int64_t ms) {
    const std::size_t before = keys.calls.size();
    clock.Advance(ms - clock.NowMs());
    return {keys.calls.begin() + static_cast<std::ptrdiff_t>(before), keys.calls.end()};
  }
  std::vector<std::string> CallsOf(const std::function<void()>& action) {
    const std::size_t before = keys.calls.size();
    action();
    return {keys.calls.begin() + static_cast<std::ptrdiff_t>(before), keys.calls.end()};
  }
};

}  // namespace veloxa
