#include "browser/form1.h"

namespace veloxa {

void Form1::WebBrowser1_StatusTextChange(const std::string& text) { StatusBar1.SetPanelText(1, text); }

void Form1::WebBrowser1_ProgressChange(std::int32_t progress, std::int32_t full_scale) {
  // Each assignment the bar refuses is skipped on its own.
  ProgressBar1.SetMax(full_scale);
  ProgressBar1.SetValue(progress);
}

// Every finished page joins the address history.
void Form1::WebBrowser1_DocumentComplete() { Combo1.append(WebBrowser1.LocationURL()); }

}  // namespace veloxa
