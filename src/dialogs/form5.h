// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "LocationURL": a one-line floating address box. It starts out holding the
// address of the page shown when it was created; Enter opens whatever it
// holds. The main window shows it, and shows it again when it is hidden,
// while the address box reads "URL" or "url"; closing it puts "Location"
// there, which ends that.
#include "controls/twips.h"
#include "registry/window_registry.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>

namespace veloxa {

struct Form5Services {
  WindowRegistry& windows;
};

class Form5 : public Form {
 public:
  explicit Form5(Form5Services services);

  void Form_Load() override;
  void Form_Unload() override;

  Gtk::Entry Text1;
  // Lies behind Text1 and below the client area: nobody sees it, and Enter
  // in Text1 clicks it.
  Gtk::Button Command1{"Command1"};

 protected:
  void on_show() override;

 private:
  void BuildLayout();
  void KeepTextInTheClientArea();
  void Command1_Click();

  Form5Services services_;
  TwipFixed controls_;
};

}  // namespace veloxa
