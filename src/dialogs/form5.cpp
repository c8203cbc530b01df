// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/form5.h"

#include "browser/main_window.h"

#include <gtkmm/cssprovider.h>

#include <string>

namespace veloxa {

Form5::Form5(Form5Services services) : services_(services) {
  set_title("LocationURL");
  SetBorder(Border::FixedToolWindow);
  set_skip_taskbar_hint(true);
  SetClientArea(controls_, {TwipsToPixels(1890), TwipsToPixels(3480), TwipsToPixels(6375), TwipsToPixels(255)});
  BuildLayout();
  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form5::Command1_Click));
}

void Form5::BuildLayout() {
  // Put first, so Text1 is drawn over it.
  controls_.Put(Command1, 2640, 0, 1215, 375);
  Text1.get_accessible()->set_name("LocationURL");
  controls_.Put(Text1, 0, 0, 6375, 285);
  KeepTextInTheClientArea();
  SetDefaultButton(Command1);
  SetTabOrder(controls_, {&Text1, &Command1});
  controls_.show_all();
}

// Text1 overhangs the client area by 30 twips, where only its lower border
// may go. The box places its text in the middle of its own height, so a face
// with a tall line would put the tails of g, j, p, q and y below the
// client area's edge: the overhang is padding, and the text lies in the
// middle of what shows, with the tails inside it.
void Form5::KeepTextInTheClientArea() {
  const int overhang = TwipsToPixels(285) - TwipsToPixels(255);
  auto css = Gtk::CssProvider::create();
  css->load_from_data("entry { padding-bottom: " + std::to_string(overhang) + "px; }");
  Text1.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void Form5::Form_Load() {
  if (MainWindow* browser = MainWindowOf(services_.windows)) Text1.set_text(browser->LocationURL());
}

void Form5::Form_Unload() {
  if (MainWindow* browser = MainWindowOf(services_.windows)) browser->SetAddressText("Location");
}

void Form5::on_show() {
  // Opening, it takes the keyboard as every window does. The main window
  // shows it again whenever it is hidden while the address box still
  // reads "URL": then it comes back without taking the keyboard from
  // whatever has it, which Form's showing would.
  if (get_focus_on_map()) {
    Form::on_show();
    set_focus_on_map(false);
  } else {
    Gtk::Window::on_show();
  }
}

void Form5::Command1_Click() {
  if (MainWindow* browser = MainWindowOf(services_.windows)) browser->Navigate(Text1.get_text());
  hide();
}

}  // namespace veloxa
