#include "controls/menu_item_accessibles.h"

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

// A subclass that inherits the click holds its own copy of the interface
// table, taken from its parent's when the subclass is first used: the
// subclasses in use already are changed here, later ones copy the change.
void Replace(GType type) {
  auto* klass = g_type_class_ref(type);
  auto* iface = static_cast<AtkActionIface*>(g_type_interface_peek(klass, ATK_TYPE_ACTION));
  if (iface != nullptr && iface->do_action == gtk_click) iface->do_action = ClickMenuItem;
  guint count = 0;
  GType* children = g_type_children(type, &count);
  for (guint i = 0; i < count; ++i) Replace(children[i]);
  g_free(children);
  g_type_class_unref(klass);
}

}  // namespace

void MendMenuItemAccessibleClicks() {
  if (gtk_click != nullptr) return;
  auto* klass = g_type_class_ref(GTK_TYPE_MENU_ITEM_ACCESSIBLE);
  auto* iface = static_cast<AtkActionIface*>(g_type_interface_peek(klass, ATK_TYPE_ACTION));
  if (iface != nullptr) {
    gtk_click = iface->do_action;
    Replace(GTK_TYPE_MENU_ITEM_ACCESSIBLE);
  }
  g_type_class_unref(klass);
}

}  // namespace veloxa
