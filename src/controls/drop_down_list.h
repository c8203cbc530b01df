// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A combo box's drop-down list that lays out only the rows in view, so that
// a list of tens of thousands of rows opens at once and a row costs little
// to add. GTK's own list makes a menu item of every row as it is added and
// lays them all out when it opens, and its tree-view style sizes its window
// to every row: past some thousand rows it takes seconds or fails outright.
//
// The combo box keeps its rows, its entry and its signals: the arrow button
// and Alt+Down open this list instead of GTK's, and a row picked here is
// made the combo box's active row, as a pick from GTK's list is.
#include <gdk/gdk.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/combobox.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

namespace veloxa {

class DropDownList {
 public:
  // `text_column` is the model's column the rows show.
  explicit DropDownList(Gtk::ComboBox& combo, int text_column = 0);
  ~DropDownList();
  DropDownList(const DropDownList&) = delete;
  DropDownList& operator=(const DropDownList&) = delete;

  // Opens the list below the combo box (above it where the screen ends),
  // with the keyboard and the pointer; a list without rows stays shut.
  void Open();
  void Close();
  bool shown() const { return popup_.get_visible(); }

  // The rows as they lie on the screen, for what reads them.
  Gtk::TreeView& view() { return view_; }

  // Rows the list shows at a time; the rest scroll.
  static constexpr int kRowsShown = 8;

 private:
  static void ComboPopup(GtkComboBox* combo, gpointer self);
  void ArrowPressed(int presses, double x, double y);
  bool PopupButtonPressed(GdkEventButton* event);
  bool ListPointerMoved(GdkEventMotion* event);
  bool ListButtonPressed(GdkEventButton* event);
  bool ListButtonReleased(GdkEventButton* event);
  bool PopupKeyPressed(GdkEventKey* event);
  bool PopupGrabBroken(GdkEventGrabBroken* event);
  void Pick(const Gtk::TreeModel::Path& row);
  void PickCursorRow();
  void MoveCursor(int rows);
  void Place();
  int RowHeight();

  Gtk::ComboBox& combo_;
  Glib::RefPtr<Gtk::CssProvider> list_style_;
  Glib::RefPtr<Gtk::GestureMultiPress> arrow_press_;
  Gtk::Window popup_{Gtk::WINDOW_POPUP};
  Gtk::ScrolledWindow scroller_;
  Gtk::TreeView view_;
  Gtk::TreeViewColumn column_;
  Gtk::CellRendererText cell_;
  sigc::connection pending_pick_;
  GdkSeat* grabbed_seat_ = nullptr;
  // A release picks a row only when its press was in the list: the
  // release of the click that opened it is not a pick.
  bool pressed_in_list_ = false;
};

}  // namespace veloxa
