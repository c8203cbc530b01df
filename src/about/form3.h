// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Thanks": the credits window that the S key opens from the About box. It
// has no code of its own; its close box destroys it.
#include "controls/line.h"
#include "registry/window_registry.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

namespace veloxa {

class Form3 : public Form {
 public:
  Form3();

  Gtk::Label Label1{"Special Thanks to:"};
  Gtk::Image Image1;
  Line Line1, Line5, Line2, Line3, Line4;
  Gtk::Label Label2;

 private:
  LinedFixed controls_;
};

}  // namespace veloxa
