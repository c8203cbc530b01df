// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen reader may click a menu item whose menu is not open. GTK's own
// click selects the item in its menu, which grabs the pointer for a menu
// window that has never been made, and afterwards looks for the menu to
// close by walking the item's accessible parents past the menu bar up to
// the window's, which is no widget's: criticals on every such click, fatal
// under G_DEBUG=fatal-criticals. After this call an item of a closed menu
// is activated the way its accelerator activates it, without opening the
// menu; an item that is on screen is clicked by GTK as before.
namespace veloxa {

// Call once, after the toolkit is initialised and before any menu item has
// been clicked through its accessible.
void MendMenuItemAccessibleClicks();

}  // namespace veloxa
