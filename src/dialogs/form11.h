// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Corvane": the way to the maker's web site. The "Web Site" page opens the
// site; the "Sign In" page opens the sign-in page, only for the password
// whose hash the settings hold. The main window's Go! opens it for the
// keyword "Corvane".
#include "controls/message_box.h"
#include "controls/twips.h"
#include "registry/window_registry.h"
#include "settings/settings.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/notebook.h>

#include <string>

namespace veloxa {

struct Form11Services {
  MessageBoxes& boxes;
  WindowRegistry& windows;
  const Settings& settings;
};

class Form11 : public Form {
 public:
  explicit Form11(Form11Services services);

  Gtk::Notebook MultiPage1;
  TwipFixed Page1;
  Gtk::Button CommandButton1{"Go"};
  TwipFixed Page2;
  Gtk::Entry TextBox1;
  Gtk::Button CommandButton2{"Sign In"};

 private:
  void BuildLayout();
  void BuildPages();
  void CommandButton1_Click();
  void CommandButton2_Click();
  void MultiPage1_Change(Gtk::Widget* page, guint number);
  std::string RefusalText();

  Form11Services services_;
  TwipFixed controls_;
  // A stored hash that cannot be read is explained at the first refusal.
  bool told_why_none_accepted_ = false;
};

}  // namespace veloxa
