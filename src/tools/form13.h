// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "File Utilities": three pages that delete files by pattern, start a
// program, and copy or move a file, on paths the user types. Exit hides the
// window with its page and texts as they are.
#include "controls/message_box.h"
#include "controls/twips.h"
#include "core/status.h"
#include "registry/form.h"
#include "x11/keystrokes.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>

#include <string>

namespace veloxa {

struct Form13Services {
  MessageBoxes& boxes;
  Keystrokes& keys;
};

class Form13 : public Form {
 public:
  explicit Form13(Form13Services services);

  Gtk::Notebook MultiPage1;
  TwipFixed Page1;
  TwipFixed Page2;
  TwipFixed Page3;

  Gtk::Entry TextBox1;
  Gtk::Label Label1{"File Location:"};
  Gtk::Button CommandButton1{"Delete File"};
  Gtk::Button CommandButton2{"Reset"};
  Gtk::Button CommandButton10{"Exit"};

  Gtk::Label Label2{"File Location:"};
  Gtk::Entry TextBox2;
  Gtk::Button CommandButton3{"Open"};
  Gtk::Button CommandButton4{"Reset"};
  Gtk::Button CommandButton9{"Exit"};

  Gtk::Label Label3{"Source Location:"};
  Gtk::Entry TextBox3;
  Gtk::Button CommandButton5{"Copy"};
  Gtk::Button CommandButton6{"Move"};
  Gtk::Button CommandButton7{"Reset"};
  Gtk::Label Label4{"Target Location:"};
  Gtk::Entry TextBox4;
  Gtk::Button CommandButton8{"Exit"};

 private:
  void BuildLayout();
  void BuildPage1();
  void BuildPage2();
  void BuildPage3();
  void ConnectHandlers();

  void CommandButton1_Click();
  void CommandButton2_Click();
  void CommandButton3_Click();
  void CommandButton4_Click();
  void CommandButton5_Click();
  void CommandButton6_Click();
  void CommandButton7_Click();
  void CommandButton8_Click();
  void CommandButton9_Click();
  void CommandButton10_Click();

  void Say(const std::string& text);
  // The success message, or what failed instead.
  void Report(const Status& done, const std::string& success);

  Form13Services services_;
  TwipFixed form_;
};

}  // namespace veloxa
