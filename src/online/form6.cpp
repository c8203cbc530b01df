// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/form6.h"

#include "about/form2.h"
#include "about/form3.h"
#include "browser/main_window.h"
#include "dialogs/form4.h"
#include "online/aol_client.h"
#include "online/form7.h"

namespace veloxa {

Form6::Form6(Form6Services services)
    : Timer1(services.clock, 2000), Timer2(services.clock, 2000), Timer3(services.clock, 1000), services_(services) {
  set_title("Options for Aol 4.0");
  SetBorder(Border::FixedToolWindow);
  SetClientArea(controls_, {TwipsToPixels(5145), TwipsToPixels(1170), TwipsToPixels(3495), TwipsToPixels(1335)},
                &menu_bar);
  BuildLayout();

  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form6::Command1_Click));
  Command2.signal_clicked().connect(sigc::mem_fun(*this, &Form6::Command2_Click));
  Command3.signal_clicked().connect(sigc::mem_fun(*this, &Form6::Command3_Click));
  mnuFileExit.signal_activate().connect(sigc::mem_fun(*this, &Form6::mnuFileExit_Click));
  Timer1.signal_timer.connect(sigc::mem_fun(*this, &Form6::Timer1_Timer));
  Timer2.signal_timer.connect(sigc::mem_fun(*this, &Form6::Timer2_Timer));
  Timer3.signal_timer.connect(sigc::mem_fun(*this, &Form6::Timer3_Timer));
}

void Form6::BuildLayout() {
  file_menu_.append(mnuFileExit);
  mnuFile.set_submenu(file_menu_);
  menu_bar.append(mnuFile);
  menu_bar.show_all();

  // The buttons belong to the window and lie over the frames.
  Frame1.set_label("IM");
  Frame2.set_label("Mail");
  controls_.Put(Frame1, 0, 0, 1695, 1335);
  controls_.Put(Frame2, 1800, 0, 1695, 1335);
  controls_.Put(Command1, 240, 480, 495, 495);
  controls_.Put(Command2, 960, 480, 495, 495);
  controls_.Put(Command3, 2040, 480, 1215, 495);
  // The frames are in the order too; they take no focus.
  SetTabOrder(controls_, {&Frame1, &Frame2, &Command1, &Command2, &Command3});
  controls_.show_all();
}

void Form6::Form_Load() {
  services_.keys.MakeTopmost(*this);
  WindowRegistry& windows = services_.windows;
  // The remote takes the place of the browser, its options, and the About
  // box with its credits.
  for (WindowKey hidden : {KeyOf<Form1>(), KeyOf<Form2>(), KeyOf<Form3>(), KeyOf<Form4>()}) {
    if (Form* window = windows.Instance(hidden)) window->hide();
  }
  if (MainWindow* browser = MainWindowOf(windows)) browser->Stop();
}

void Form6::Form_Unload() {
  // Steps still pending would otherwise tick until the window is gone.
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  Timer3.SetEnabled(false);
  if (MainWindow* browser = ShowMainWindow(services_.windows)) browser->SetAddressText("Aol Options");
}

void Form6::Command1_Click() { SwitchInstantMessages("$IM_OFF"); }

void Form6::Command2_Click() { SwitchInstantMessages("$IM_ON"); }

void Form6::Command3_Click() {
  services_.windows.Show<Form7>();
  hide();
}

void Form6::mnuFileExit_Click() { close(); }

// Writes an instant message to the service's switch word and sends it; the
// timers close the window it leaves and give the keyboard back. A click
// while a run is under way types its keys at once. Timer1 keeps its count
// when it is enabled again, so a click in the first two seconds adds no
// step; a later click starts a second chain of steps beside the first.
void Form6::SwitchInstantMessages(const std::string& word) {
  auto client = ActivateClient(services_.keys, services_.boxes, *this);
  if (!client) return;
  client_ = client;
  for (const std::string& keys : {std::string("{ENTER}"), std::string("X"), std::string("^(i)"), word,
                                  std::string("{TAB}"), std::string("In process..."), std::string("^({ENTER})")}) {
    if (!Send(keys)) return;
  }
  Timer1.SetEnabled(true);
}

void Form6::Timer1_Timer() {
  if (Send("{ENTER}")) Timer2.SetEnabled(true);
  Timer1.SetEnabled(false);
}

void Form6::Timer2_Timer() {
  if (Send("^({F4})")) Timer3.SetEnabled(true);
  Timer2.SetEnabled(false);
}

// The keyboard comes back through the activation service: a window
// manager may refuse a focus request that no user input caused. While
// Write Mail stands in its place the window stays hidden.
void Form6::Timer3_Timer() {
  if (get_visible()) services_.keys.ActivateWindowByTitle(get_title());
  Timer3.SetEnabled(false);
}

// A step whose keys cannot be typed ends the run: the later steps would
// land in whatever window is left in front. So does a step that finds the
// focus away from the client, on Write Mail or on the window left when the
// client has closed.
bool Form6::Send(const std::string& keys) {
  return SendToClient(services_.keys, *client_, services_.boxes, *this, keys,
                      "The instant-message switch stopped: not all of its keys were typed.");
}

}  // namespace veloxa
