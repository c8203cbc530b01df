#pragma once
// A multi-line text box with a vertical scroll bar, in a window with a
// default button: long lines wrap at words, Enter clicks the default
// button and Ctrl+Enter makes the line break, Tab moves to the next
// control.
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

namespace veloxa {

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
