#include "controls/multi_page.h"

namespace veloxa {

// Connected here, before the notebook has an accessible: the accessible's
// own handler, connected when it is made, runs between these two. The page
// is handed over as GTK's widget: a page that leaves while it is destroyed
// has no wrapper left to hand over.
MultiPage::MultiPage() {
  g_signal_connect(gobj(), "page-removed", G_CALLBACK(&MultiPage::PageLeaving), this);
  g_signal_connect_after(gobj(), "page-removed", G_CALLBACK(&MultiPage::PageLeft), this);
}

void MultiPage::PageLeaving(GtkNotebook* notebook, GtkWidget*, guint, gpointer self) {
  static_cast<MultiPage*>(self)->tabs_shown_ = gtk_notebook_get_show_tabs(notebook);
  gtk_notebook_set_show_tabs(notebook, FALSE);
}

void MultiPage::PageLeft(GtkNotebook* notebook, GtkWidget*, guint, gpointer self) {
  gtk_notebook_set_show_tabs(notebook, static_cast<MultiPage*>(self)->tabs_shown_);
}

}  // namespace veloxa
