// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Clear Internet Trail": one button deletes the cookies, the web cache,
// what the sites stored, and the two temporary folders, says so, and
// discards the window.
#include "controls/message_box.h"
#include "controls/twips.h"
#include "registry/window_registry.h"
#include "web/browsing_data.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace veloxa {

struct Form15Services {
  MessageBoxes& boxes;
  WindowRegistry& windows;
  BrowsingData& browsing_data;
};

class Form15 : public Form {
 public:
  explicit Form15(Form15Services services);

  Gtk::Label Label1{"You can clear your computer of all files indicating what Internet Sites you have visited."};
  Gtk::Button Command1{"Clear Trail"};

 protected:
  bool on_delete_event(GdkEventAny* event) override;

 private:
  void BuildLayout();
  void Command1_Click();
  void EngineCleared();

  Form15Services services_;
  TwipFixed controls_;
  bool clearing_ = false;
};

}  // namespace veloxa
