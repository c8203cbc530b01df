// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's two navigation procedures.

namespace veloxa {

class Form1;

// Navigates to the home page, the caption of Label1; failures are ignored.
// An address that would run script in the shown page opens nothing.
void GoHome(Form1& form);
// Navigates to the last address read at start, the caption of Label4.
void GoLastAddress(Form1& form);

}  // namespace veloxa
