// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notebook_page_accessibles.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace veloxa {
namespace {

using RefStateSet = AtkStateSet* (*)(AtkObject*);

RefStateSet gtk_states = nullptr;
RefStateSet object_states = nullptr;

// The page's one child is the accessible of the widget the page shows.
bool InItsNotebook(AtkObject* page) {
  AtkObject* content = atk_object_ref_accessible_child(page, 0);
  if (content == nullptr) return false;
  GtkWidget* widget = GTK_IS_ACCESSIBLE(content) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(content)) : nullptr;
  g_object_unref(content);
  return widget != nullptr && GTK_IS_NOTEBOOK(gtk_widget_get_parent(widget));
}

AtkStateSet* PageStates(AtkObject* page) {
  if (InItsNotebook(page)) return gtk_states(page);
  AtkStateSet* states = object_states(page);
  atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  return states;
}

}  // namespace

void MendNotebookPageAccessibles() {
  if (gtk_states != nullptr) return;
  auto* klass = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_NOTEBOOK_PAGE_ACCESSIBLE));
  gtk_states = klass->ref_state_set;
  klass->ref_state_set = &PageStates;
  object_states = static_cast<AtkObjectClass*>(g_type_class_peek_parent(klass))->ref_state_set;
  g_type_class_unref(klass);
}

}  // namespace veloxa
