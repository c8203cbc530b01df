// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/menu_item_accessibles.h"

#include "controls/accessible_interfaces.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace veloxa {
namespace {

using DoAction = gboolean (*)(AtkAction*, gint);

DoAction gtk_click = nullptr;

gboolean ClickMenuItem(AtkAction* action, gint index) {
  GtkWidget* item = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  if (item == nullptr || gtk_widget_get_mapped(item)) return gtk_click(action, index);
  if (index != 0 || !gtk_widget_is_sensitive(item) || !gtk_widget_get_visible(item)) return FALSE;
  // An item that opens a menu of its own has nothing to do while its menu
  // is closed.
  if (gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)) != nullptr) return FALSE;
  gtk_widget_activate(item);
  return TRUE;
}

}  // namespace

void MendMenuItemAccessibleClicks() {
  if (gtk_click != nullptr) return;
  gtk_click = ReplaceInterfaceFunction(GTK_TYPE_MENU_ITEM_ACCESSIBLE, ATK_TYPE_ACTION, &AtkActionIface::do_action,
                                       &ClickMenuItem);
}

}  // namespace veloxa
