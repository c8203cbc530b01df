// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/module2.h"

#include "browser/form1.h"
#include "core/address.h"

namespace veloxa {

namespace {
// Both addresses come from the state files, which the program writes with
// page addresses only: one that would run script in whatever page is shown
// was put there by someone else, and opens nothing.
void NavigateToStored(Form1& form, const std::string& address) {
  if (RunsScript(address)) return;
  form.Navigate(address);
}
}  // namespace

void GoHome(Form1& form) { NavigateToStored(form, form.Label1.get_text()); }

void GoLastAddress(Form1& form) { NavigateToStored(form, form.Label4.get_text()); }

}  // namespace veloxa
