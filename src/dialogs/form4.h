#pragma once
// "Internet Options...": the home page, the reload period and the history.
// Created hidden while the main window starts, which puts the stored home
// page into Text1.
#include "app/window_registry.h"
#include "platform/twips.h"

#include <gtkmm/entry.h>

namespace veloxa {

class Form4 : public VbWindow {
 public:
  Form4();

  Gtk::Entry Text1;

 private:
  TwipFixed controls_;
};

}  // namespace veloxa
