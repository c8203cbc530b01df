// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "About Veloxa": a dark window with the banner, the product and author
// lines and two links, one to the maker's site and one to write to it.
// The S key opens the credits window. The links only hide the window; Ok
// and the close box destroy it.
#include "about/about_controls.h"
#include "controls/line.h"
#include "controls/message_box.h"
#include "registry/window_registry.h"
#include "settings/settings.h"

#include <gtkmm/image.h>

namespace veloxa {

struct Form2Services {
  MessageBoxes& boxes;
  WindowRegistry& windows;
  const Settings& settings;
};

class Form2 : public Form {
 public:
  explicit Form2(Form2Services services);

  Gtk::Image Image2;
  Line Line1, Line2, Line3, Line4, Line5;
  ColoredLabel Label1;
  ColoredLabel Label2;
  ColoredLabel Label3;
  ColoredLabel Label4;
  ColoredLabel Label8;
  StillButton Command4{"System Info"};
  ColoredLabel Label5;
  StillButton Command3{"Disclaimer"};
  StillButton Command1{"Ok"};

 private:
  void BuildLayout();
  void PlaceLabel(Gtk::EventBox& box, ColoredLabel& label, int left, int top, int width, int height, bool bold,
                  bool wraps);
  void ConnectHandlers();
  void ConnectMouseMove(Gtk::Widget& control, bool (Form2::*handler)());

  bool Form_KeyDown(GdkEventKey* event);
  bool Form_MouseMove();
  bool Label3_MouseMove();
  bool Label8_MouseMove();
  bool Label4_MouseMove();
  bool Label5_MouseMove();
  void Label4_Click();
  void Label5_Click();
  void Command1_Click();
  void Command3_Click();
  void Command4_Click();
  void RestoreLinks();
  void HideBoth();

  Form2Services services_;
  LinedFixed controls_;
  StillBox image2_box_, label1_box_, label2_box_;
  Gtk::EventBox label3_box_, label8_box_;
  LinkBox label4_box_, label5_box_;
};

}  // namespace veloxa
