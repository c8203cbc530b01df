#pragma once
// A multi-line text box with a vertical scroll bar only: long lines wrap at
// words, and Enter makes a CR LF line break, as the program's text files
// end their lines, so a text typed, saved and opened again comes back the
// same. One face and size apply to the whole text.
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

namespace veloxa {

class TextBox : public Gtk::ScrolledWindow {
 public:
  TextBox();

  std::string Text() const;
  void SetText(const std::string& text);

  // An empty face leaves the choice to the font system, as does a face that
  // is not installed. Setting the font that is set already costs nothing,
  // so a long text is not laid out again for it.
  void SetFont(const std::string& face, double points);

  // Where the text is typed and shown.
  Gtk::TextView& view() { return view_; }
  const Gtk::TextView& view() const { return view_; }

 private:
  bool TypeLineBreak(GdkEventKey* event);

  Gtk::TextView view_;
  Glib::RefPtr<Gtk::CssProvider> font_css_ = Gtk::CssProvider::create();
  std::string face_;
  double points_ = 0;
};

}  // namespace veloxa
