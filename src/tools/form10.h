// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Windows Optimizer": a joke. Begin Optimization runs a count to 100 on a
// timer, announces the optimization, runs a second count under "Deleting
// Windows 95...", announces the deletion, hides, and three seconds later
// shows a fatal error and ends the program. Nothing is optimized or
// deleted: no file, folder or setting is touched.
#include "controls/message_box.h"
#include "controls/progress_bar.h"
#include "controls/twips.h"
#include "core/clock.h"
#include "core/timer.h"
#include "registry/window_registry.h"

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <string>

namespace veloxa {

struct Form10Services {
  Clock& clock;
  MessageBoxes& boxes;
  WindowRegistry& windows;
};

class Form10 : public Form {
 public:
  explicit Form10(Form10Services services);

  Gtk::Label Label1;
  ProgressBar ProgressBar1{0, 100};
  Gtk::Button Command1;
  Gtk::Label Label3;
  Gtk::Label Label2;
  Gtk::Image Image1;
  Timer Timer1;
  Timer Timer2;
  Timer Timer3;

 private:
  void BuildLayout();
  bool Form_QueryUnload(GdkEventAny* event);
  void Command1_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();
  void ShowPercent();
  void SetLabel2(const std::string& caption);
  void SetLabel3(const std::string& caption);

  Form10Services services_;
  TwipFixed controls_;
  Gtk::Label caption1_;
  Glib::RefPtr<Gtk::CssProvider> label1_font_ = Gtk::CssProvider::create();
};

}  // namespace veloxa
