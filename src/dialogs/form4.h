// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Internet Options...": the home page, the reload period and the history.
// Created hidden while the main window starts, which puts the stored home
// page into Text1. Everything it changes lives elsewhere: the home-page
// file, the main window's reload timer and its address history.
#include "controls/message_box.h"
#include "controls/slider.h"
#include "controls/twips.h"
#include "registry/window_registry.h"
#include "settings/settings.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

namespace veloxa {

struct Form4Services {
  MessageBoxes& boxes;
  WindowRegistry& windows;
  const Settings& settings;
};

class Form4 : public Form {
 public:
  explicit Form4(Form4Services services);

  Slider Slider1{5, 30, 1, 5};
  Gtk::Frame Frame3;
  Gtk::Entry Text2;
  Gtk::Label Label3{"Use the reload button to automatically reload the page every few seconds."};
  Gtk::Button Command5{"Ok"};
  Gtk::Button Command6{"Cancel"};
  Gtk::Button Command4{"Clear _History", true};
  Gtk::Entry Text1;
  Gtk::Button Command3{"Use _Blank", true};
  Gtk::Button Command2{"Use _Default", true};
  Gtk::Button Command1{"Use _Current", true};
  Gtk::Frame Frame1;
  Gtk::Label Label1{"Type a URL below to select it as your homepage."};
  Gtk::Frame Frame2;
  Gtk::Label Label2{"You can save history information for easy browsing later."};

 private:
  void BuildLayout();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Slider1_Change();

  Form4Services services_;
  TwipFixed controls_;
};

}  // namespace veloxa
