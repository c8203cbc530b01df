#include "browser/form1.h"

namespace veloxa {

void Form1::connect_layouts() {
  mnuPrefFullS.signal_click.connect(sigc::mem_fun(*this, &Form1::mnuPrefFullS_Click));
  mnuPrefToolStand.signal_click.connect(sigc::mem_fun(*this, &Form1::mnuPrefToolStand_Click));
  mnuPrefHideAdd.signal_activate().connect([this] { Combo1.hide(); });
  mnuPrefShowAdd.signal_activate().connect([this] { Combo1.show(); });
  mnuPrefHideTool.signal_activate().connect([this] { show_toolbar(false); });
  mnuPrefShowTool.signal_activate().connect([this] { show_toolbar(true); });
  mnuPrefHideStat.signal_activate().connect([this] {
    StatusBar1.hide();
    ProgressBar1.hide();
  });
  mnuPrefShowStat.signal_activate().connect([this] { StatusBar1.show(); });
}

// Command1 to Command6; the Reload button is left as it is.
void Form1::show_toolbar(bool visible) {
  for (AxButton* button : {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6})
    button->set_visible(visible);
}

// Decides by its own check mark: unchecked enters full-screen mode, checked
// leaves it and restores the whole normal layout.
void Form1::mnuPrefFullS_Click() {
  const bool entering = !mnuPrefFullS.Checked();
  show_toolbar(!entering);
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

// Reads the mark as the last tick left it; the tick sets it again from the
// Back button's visibility.
void Form1::mnuPrefToolStand_Click() {
  const bool visible = !mnuPrefToolStand.Checked();
  for (AxButton* button : {&Command2, &Command3, &Command4, &Command5, &Command6})
    button->set_visible(visible);
}

}  // namespace veloxa
