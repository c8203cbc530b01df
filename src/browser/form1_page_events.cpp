// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"
#include "core/address.h"
#include "core/display_text.h"

#include <utility>

namespace veloxa {

// A new status text ends the zoom's message at once.
void Form1::WebBrowser1_StatusTextChange(const std::string& text) {
  status_text_ = BoundedForDisplay(text);
  ShowStatusText();
}

void Form1::ShowStatusText() {
  services_.clock.Cancel(std::exchange(zoom_message_, 0));
  StatusBar1.SetPanelText(1, status_text_);
}

void Form1::WebBrowser1_ProgressChange(std::int32_t progress, std::int32_t full_scale) {
  // Each assignment the bar refuses is skipped on its own.
  ProgressBar1.SetMax(full_scale);
  ProgressBar1.SetValue(progress);
}

void Form1::WebBrowser1_Error(const std::string& message) {
  services_.boxes.MsgBox(message, MsgIcon::Warning, kAppTitle, this);
}

// The status text of a saved download opens the file.
void Form1::StatusBar1_PanelClick(int panel) {
  if (panel == 1) WebBrowser1.OpenStatusText(StatusBar1.PanelText(1));
}

// Every finished page joins the address history, unless its address is
// longer than any the program keeps.
void Form1::WebBrowser1_DocumentComplete() {
  const std::string address = WebBrowser1.LocationURL();
  if (address.size() <= kMaxAddressLength) history_.Append(address);
}

}  // namespace veloxa
