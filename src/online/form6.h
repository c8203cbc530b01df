// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Options for Aol 4.0": a small window that stays above the others and
// drives the America Online 4.0 client by typing into it. "Off" and "On"
// switch the service's instant messages off and on, with three timed steps
// after the keys of the click; "Write Mail" opens the Write Mail window in
// its place. While it exists the main window stays hidden.
#include "controls/message_box.h"
#include "controls/twips.h"
#include "core/clock.h"
#include "core/timer.h"
#include "registry/window_registry.h"
#include "x11/keystrokes.h"

#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>

#include <optional>
#include <string>

namespace veloxa {

struct Form6Services {
  Clock& clock;
  MessageBoxes& boxes;
  Keystrokes& keys;
  WindowRegistry& windows;
};

class Form6 : public Form {
 public:
  explicit Form6(Form6Services services);

  void Form_Load() override;
  void Form_Unload() override;

  Gtk::MenuBar menu_bar;
  Gtk::MenuItem mnuFile{"_File", true};
  Gtk::MenuItem mnuFileExit{"_Exit", true};
  Gtk::Frame Frame1;
  Gtk::Frame Frame2;
  Gtk::Button Command1{"Off"};
  Gtk::Button Command2{"On"};
  Gtk::Button Command3{"Write Mail"};
  Timer Timer1;
  Timer Timer2;
  Timer Timer3;

 private:
  void BuildLayout();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void mnuFileExit_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();
  void SwitchInstantMessages(const std::string& word);
  bool Send(const std::string& keys);

  Form6Services services_;
  // The program the last switch activated: its timed steps go to its
  // windows alone.
  std::optional<ClientProgram> client_;
  Gtk::Menu file_menu_;
  TwipFixed controls_;
};

}  // namespace veloxa
