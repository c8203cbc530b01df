// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Write Mail": an addressee, a subject and a text, typed into the America
// Online 4.0 client as a new mail and sent there. Opened by the remote's
// "Write Mail" button in its place; Back and the close box return to it.
#include "controls/message_box.h"
#include "controls/twips.h"
#include "online/multi_line_box.h"
#include "registry/window_registry.h"
#include "x11/keystrokes.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

namespace veloxa {

struct Form7Services {
  MessageBoxes& boxes;
  Keystrokes& keys;
  WindowRegistry& windows;
};

class Form7 : public Form {
 public:
  explicit Form7(Form7Services services);

  void Form_Load() override;
  void Form_Unload() override;

  Gtk::Label Label1{"To:"};
  MultiLineBox Text1;
  Gtk::Label Label2{"Subject:"};
  Gtk::Entry Text2;
  Gtk::Label Label3{"Message:"};
  MultiLineBox Text3;
  Gtk::Button Command1{"Send"};
  Gtk::Button Command2{"Back <---"};

 protected:
  bool on_delete_event(GdkEventAny* event) override;

 private:
  void BuildLayout();
  void Command1_Click();
  void Command2_Click();
  bool Text2_KeyPress(GdkEventKey* event);
  bool WriteMail();
  std::optional<std::string> MailKeys();
  bool Send(const ClientProgram& client, const std::string& keys);

  Form7Services services_;
  TwipFixed controls_;
  // Sending waits for the client with the main loop running: a second
  // click on Send then is not a second mail, and the close box takes
  // effect once the wait is over.
  bool sending_ = false;
  bool close_after_sending_ = false;
};

}  // namespace veloxa
