#pragma once
// A page control: a notebook with one row of tabs.
//
// GTK's accessible of a notebook's page reads the page's tab label when the
// page leaves the notebook, after the notebook has let go of the page: a
// critical for each page while an assistive tool is on the bus, for a
// window closed with its close box among others. The tab row is hidden
// while a page leaves, so that the accessible reads no label; it is back
// before anything is drawn.
#include <gtkmm/notebook.h>

namespace veloxa {

class MultiPage : public Gtk::Notebook {
 public:
  MultiPage();

 private:
  static void PageLeaving(GtkNotebook* notebook, GtkWidget* page, guint number, gpointer self);
  static void PageLeft(GtkNotebook* notebook, GtkWidget* page, guint number, gpointer self);

  bool tabs_shown_ = true;
};

}  // namespace veloxa
