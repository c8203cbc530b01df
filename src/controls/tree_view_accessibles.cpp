// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/tree_view_accessibles.h"

#include "controls/accessible_interfaces.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace veloxa {
namespace {

using CellExtents = void (*)(GtkCellAccessibleParent*, GtkCellAccessible*, gint*, gint*, gint*, gint*, AtkCoordType);
using CellArea = void (*)(GtkCellAccessibleParent*, GtkCellAccessible*, GdkRectangle*);

CellExtents gtk_extents = nullptr;
CellArea gtk_area = nullptr;

bool ListRealized(GtkCellAccessibleParent* list) {
  GtkWidget* view = gtk_accessible_get_widget(GTK_ACCESSIBLE(list));
  return view != nullptr && gtk_widget_get_realized(view);
}

void CellExtentsOnScreen(GtkCellAccessibleParent* list, GtkCellAccessible* cell, gint* x, gint* y, gint* width,
                         gint* height, AtkCoordType coords) {
  if (ListRealized(list)) return gtk_extents(list, cell, x, y, width, height, coords);
  *x = *y = *width = *height = 0;
}

void CellAreaOnScreen(GtkCellAccessibleParent* list, GtkCellAccessible* cell, GdkRectangle* area) {
  if (ListRealized(list)) return gtk_area(list, cell, area);
  *area = GdkRectangle{0, 0, 0, 0};
}

}  // namespace

void MendTreeViewCellPlaces() {
  if (gtk_extents != nullptr) return;
  gtk_extents = ReplaceInterfaceFunction(GTK_TYPE_TREE_VIEW_ACCESSIBLE, GTK_TYPE_CELL_ACCESSIBLE_PARENT,
                                         &GtkCellAccessibleParentIface::get_cell_extents, &CellExtentsOnScreen);
  gtk_area = ReplaceInterfaceFunction(GTK_TYPE_TREE_VIEW_ACCESSIBLE, GTK_TYPE_CELL_ACCESSIBLE_PARENT,
                                      &GtkCellAccessibleParentIface::get_cell_area, &CellAreaOnScreen);
}

}  // namespace veloxa
