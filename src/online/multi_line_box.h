// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A multi-line text box with a vertical scroll bar, in a window with a
// default button: long lines wrap at words, Enter (main, keypad, with or
// without Shift) clicks the default button and Ctrl+Enter makes the line
// break, Tab moves to the next control.
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

namespace veloxa {

// Any of the keyboard's Enter keys, with or without modifiers.
bool IsEnter(const GdkEventKey* event);

class MultiLineBox : public Gtk::ScrolledWindow {
 public:
  MultiLineBox();

  // Line breaks are "\n".
  std::string Text() const;
  void SetText(const std::string& text);

  Gtk::TextView& view() { return view_; }

 private:
  bool TypeKey(GdkEventKey* event);

  Gtk::TextView view_;
};

}  // namespace veloxa
