#pragma once
// A multi-line text box with a vertical scroll bar only: long lines wrap at
// words, and Enter makes a CR LF line break, as the program's text files
// end their lines, so a text typed, saved and opened again comes back the
// same. Tab goes on to the next control and Ctrl+Tab types a tab. One face
// and size apply to the whole text.
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

namespace veloxa {

class TextBox : public Gtk::ScrolledWindow {
 public:
  TextBox();
  ~TextBox() override;

  std::string Text();
  // A long text shows its beginning at once and the rest a slice at a time
  // while the window goes on drawing and taking input; Text() is the whole
  // text all the same.
  void SetText(std::string text);

  // An empty face leaves the choice to the font system, as does a face that
  // is not installed. Setting the font that is set already costs nothing,
  // so a long text is not laid out again for it.
  void SetFont(const std::string& face, double points);

  // Where the text is typed and shown.
  Gtk::TextView& view() { return view_; }

 private:
  bool TypeKey(GdkEventKey* event);
  bool InsertSlice();
  void InsertRest();

  Gtk::TextView view_;
  Glib::RefPtr<Gtk::CssProvider> font_css_ = Gtk::CssProvider::create();
  std::string face_;
  double points_ = 0;
  // The part of the text set last that is not in the box yet.
  std::string pending_;
  std::size_t pending_from_ = 0;
  sigc::connection inserting_;
};

}  // namespace veloxa
