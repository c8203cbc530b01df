// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Ebay Item Viewer": an always-on-top box for an auction item number; Go
// Item opens that item's page. The main window shows it when the address
// box comes to read "ebay" or "Ebay".
#include "controls/twips.h"
#include "registry/window_registry.h"
#include "settings/settings.h"
#include "x11/keystrokes.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

namespace veloxa {

struct Form9Services {
  Keystrokes& keys;
  WindowRegistry& windows;
  const Settings& settings;
};

class Form9 : public Form {
 public:
  explicit Form9(Form9Services services);

  void Form_Load() override;

  Gtk::Button Command1{"Go Item"};
  Gtk::Entry Text1;
  Gtk::Label Label1{"Item Number:"};

 private:
  void BuildLayout();
  void Command1_Click();

  Form9Services services_;
  TwipFixed controls_;
};

}  // namespace veloxa
