// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An assistive tool reads where each cell of a list lies on the screen,
// also for a list that is not on the screen: the combo box's own list,
// which the drop-down list stands in for, is never shown. GTK measures the
// cell in the list's window all the same, which a list that was never shown
// does not have: two criticals for each cell, fatal under
// G_DEBUG=fatal-criticals. After this call a cell of such a list has no
// place and no size; a list on the screen is measured by GTK as before.
namespace veloxa {

// Call once, after the toolkit is initialised and before an assistive tool
// reads the windows.
void MendTreeViewCellPlaces();

}  // namespace veloxa
