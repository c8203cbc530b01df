// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user reads off the main window and does to it, for the form and
// integration tests alike.
#include "browser/form1.h"
#include "support/run_until.h"
#include "support/user_input.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/entry.h>

#include <string>
#include <vector>

namespace veloxa::test_support {

// The address history, top to bottom, as the drop-down list shows it.
inline std::vector<std::string> History(Form1& form) {
  std::vector<std::string> entries;
  for (const auto& row : form.Combo1.get_model()->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    entries.push_back(text);
  }
  return entries;
}

// Types the text into the address box key by key, over what it held.
inline void TypeAddress(Form1& form, const std::string& text) {
  form.Combo1.get_entry()->grab_focus();
  PressKey(form, GDK_KEY_a, Gdk::CONTROL_MASK);
  TypeText(form, text);
}

// Puts the text in the address box in one change, as pasting it over the
// box's whole text does.
inline void PasteAddress(Form1& form, const std::string& text) { form.Combo1.get_entry()->set_text(text); }

// Puts an address in the address box and clicks Go!.
inline void Go(Form1& form, const std::string& address) {
  PasteAddress(form, address);
  form.Command1.face().clicked();
}

// Clicks the address box's arrow button and waits for its list.
inline bool OpenAddressList(Form1& form) {
  Click(form.Combo1, form.Combo1.get_allocated_width() - 6, form.Combo1.get_allocated_height() / 2);
  return RunUntil([&] { return form.address_list.shown(); });
}

// Clicks row `index` of the open list, scrolled into view first as the
// user scrolls to it.
inline void ClickAddressListRow(Form1& form, int index) {
  Gtk::TreeView& view = form.address_list.view();
  Gtk::TreeModel::Path row;
  row.push_back(index);
  view.scroll_to_row(row);
  WaitForFrame(view);
  Gdk::Rectangle cell;
  view.get_cell_area(row, *view.get_column(0), cell);
  int x = 0, y = 0;
  view.convert_bin_window_to_widget_coords(cell.get_x() + cell.get_width() / 2, cell.get_y() + cell.get_height() / 2, x,
                                           y);
  Click(view, x, y);
}

}  // namespace veloxa::test_support
