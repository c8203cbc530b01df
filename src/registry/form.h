#pragma once
// The base of every window of the program. A window's controls are members
// held by value, so a window is never copied; its Form_Load and Form_Unload
// run when the registry creates it and when the user closes it.
#include <gtkmm/window.h>

namespace veloxa {

class Form : public Gtk::Window {
 public:
  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Runs once, right after the window is created, before it is first shown.
  virtual void Form_Load() {}
  // Runs when the user closes the window with its close box.
  virtual void Form_Unload() {}
};

}  // namespace veloxa
