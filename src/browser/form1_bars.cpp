// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"

namespace veloxa {

void Form1::mnuPrefHideAdd_Click() { Combo1.hide(); }
void Form1::mnuPrefShowAdd_Click() { Combo1.show(); }
void Form1::mnuPrefHideTool_Click() { ShowToolbar(false); }
void Form1::mnuPrefShowTool_Click() { ShowToolbar(true); }

// The progress bar lies over the status bar: it goes with it, but Show
// brings back the status bar alone.
void Form1::mnuPrefHideStat_Click() {
  StatusBar1.hide();
  ProgressBar1.hide();
}
void Form1::mnuPrefShowStat_Click() { StatusBar1.show(); }

// Command1 to Command6; the Reload button is left as it is.
void Form1::ShowToolbar(bool visible) {
  for (ToolbarButton* button : {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6})
    button->set_visible(visible);
}

// Decides by its own check mark: unchecked enters full-screen mode, checked
// leaves it and restores the whole normal layout.
void Form1::mnuPrefFullS_Click() {
  const bool entering = !mnuPrefFullS.Checked();
  ShowToolbar(!entering);
  Toggle1.set_visible(!entering);
  StatusBar1.set_visible(!entering);
  if (entering) {
    WebBrowser1.SetHeight(8100);
    WebBrowser1.SetTop(0);
    Combo1.hide();
    mnuPrefFullS.SetChecked(true);
  } else {
    WebBrowser1.SetHeight(7620);
    WebBrowser1.SetTop(480);
    mnuPrefFullS.SetChecked(false);
    Combo1.show();
  }
  ProgressBar1.set_visible(!entering);
}

// Reads the mark, which follows the Back button's visibility.
void Form1::mnuPrefToolStand_Click() {
  const bool visible = !mnuPrefToolStand.Checked();
  for (ToolbarButton* button : {&Command2, &Command3, &Command4, &Command5, &Command6}) button->set_visible(visible);
}

}  // namespace veloxa
