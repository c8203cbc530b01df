// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/drop_down_list.h"

#include "controls/twips.h"

#include <gdkmm/monitor.h>
#include <glibmm/main.h>

#include <algorithm>

namespace veloxa {

namespace {
Gtk::TreeModel::Path Row(int index) {
  Gtk::TreeModel::Path path;
  path.push_back(index);
  return path;
}
}  // namespace

DropDownList::DropDownList(Gtk::ComboBox& combo, int text_column) : combo_(combo) {
  // GTK's tree-view style keeps a cheap tree view of the rows, never shown;
  // its menu style would make a menu item of each row as it is added.
  list_style_ = Gtk::CssProvider::create();
  list_style_->load_from_data("combobox { -GtkComboBox-appears-as-list: true; }");
  combo_.get_style_context()->add_provider(list_style_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_signal_connect(combo_.gobj(), "popup", G_CALLBACK(&DropDownList::ComboPopup), this);
  // The arrow button's press is taken before the button sees it.
  arrow_press_ = Gtk::GestureMultiPress::create(combo_);
  arrow_press_->set_button(GDK_BUTTON_PRIMARY);
  arrow_press_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  arrow_press_->signal_pressed().connect(sigc::mem_fun(*this, &DropDownList::ArrowPressed));

  cell_.property_ellipsize() = Pango::ELLIPSIZE_END;
  column_.pack_start(cell_, true);
  column_.add_attribute(cell_, "text", text_column);
  // Every row as high as the first: only the rows in view are laid out.
  column_.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  column_.set_fixed_width(1);
  column_.set_expand(true);
  view_.append_column(column_);
  view_.set_headers_visible(false);
  view_.set_fixed_height_mode(true);
  view_.set_enable_search(false);
  view_.get_selection()->set_mode(Gtk::SELECTION_BROWSE);
  view_.set_model(combo_.get_model());
  view_.signal_button_press_event().connect(sigc::mem_fun(*this, &DropDownList::ListButtonPressed), false);
  view_.signal_button_release_event().connect(sigc::mem_fun(*this, &DropDownList::ListButtonReleased), false);
  view_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &DropDownList::ListPointerMoved), false);
  FitToPlace(view_);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_shadow_type(Gtk::SHADOW_IN);
  scroller_.add(view_);
  popup_.add(scroller_);
  popup_.set_type_hint(Gdk::WINDOW_TYPE_HINT_COMBO);
  popup_.set_resizable(false);
  popup_.signal_button_press_event().connect(sigc::mem_fun(*this, &DropDownList::PopupButtonPressed), false);
  popup_.signal_key_press_event().connect(sigc::mem_fun(*this, &DropDownList::PopupKeyPressed), false);
  popup_.signal_grab_broken_event().connect(sigc::mem_fun(*this, &DropDownList::PopupGrabBroken), false);
}

DropDownList::~DropDownList() {
  pending_pick_.disconnect();
  Close();
  g_signal_handlers_disconnect_by_data(combo_.gobj(), this);
}

// Alt+Down and assistive tools ask the combo box for its list.
void DropDownList::ComboPopup(GtkComboBox* combo, gpointer self) {
  g_signal_stop_emission_by_name(combo, "popup");
  static_cast<DropDownList*>(self)->Open();
}

void DropDownList::ArrowPressed(int, double x, double) {
  // A press in the text is the entry's.
  Gtk::Widget* entry = combo_.get_child();
  int entry_x = 0, entry_y = 0;
  if (entry && entry->translate_coordinates(combo_, 0, 0, entry_x, entry_y) &&
      x < entry_x + entry->get_allocated_width())
    return;
  if (shown()) return;
  arrow_press_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
  Open();
}

void DropDownList::Open() {
  const auto model = combo_.get_model();
  if (shown() || !combo_.get_mapped() || !model || model->children().empty()) return;
  if (auto* toplevel = dynamic_cast<Gtk::Window*>(combo_.get_toplevel())) {
    popup_.set_transient_for(*toplevel);
    toplevel->get_group()->add_window(popup_);
  }
  Place();
  popup_.show_all();
  const Gtk::TreeModel::Path first = Row(0);
  view_.set_cursor(first);
  view_.scroll_to_row(first, 0);
  GdkWindow* window = popup_.get_window()->gobj();
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  if (gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr, nullptr) !=
      GDK_GRAB_SUCCESS) {
    popup_.hide();
    return;
  }
  grabbed_seat_ = seat;
  popup_.add_modal_grab();
  pressed_in_list_ = false;
}

void DropDownList::Close() {
  if (!shown()) return;
  if (grabbed_seat_) {
    gdk_seat_ungrab(grabbed_seat_);
    grabbed_seat_ = nullptr;
    popup_.remove_modal_grab();
  }
  popup_.hide();
}

// As wide as the combo box, below it, or above it where the screen ends
// below.
void DropDownList::Place() {
  const Gtk::Allocation area = combo_.get_allocation();
  const int rows = std::min(static_cast<int>(combo_.get_model()->children().size()), kRowsShown);
  scroller_.set_min_content_height(rows * RowHeight());
  scroller_.set_max_content_height(rows * RowHeight());
  popup_.set_size_request(area.get_width(), -1);
  int minimum = 0, height = 0;
  popup_.get_preferred_height(minimum, height);

  const Glib::RefPtr<Gdk::Window> window = combo_.get_window();
  int x = 0, y = 0;
  window->get_root_coords(area.get_x(), area.get_y(), x, y);
  Gdk::Rectangle screen;
  window->get_display()->get_monitor_at_window(window)->get_workarea(screen);
  if (y + area.get_height() + height <= screen.get_y() + screen.get_height() || y - height < screen.get_y())
    y += area.get_height();
  else
    y -= height;
  popup_.move(x, y);
}

int DropDownList::RowHeight() {
  int minimum = 0, natural = 0;
  cell_.get_preferred_height(view_, minimum, natural);
  int separator = 0;
  view_.get_style_property("vertical-separator", separator);
  return natural + separator;
}

bool DropDownList::PopupButtonPressed(GdkEventButton* event) {
  // Outside the list, a press shuts it and does nothing else.
  int left = 0, top = 0;
  popup_.get_window()->get_origin(left, top);
  const bool inside = event->x_root >= left && event->x_root < left + popup_.get_allocated_width() &&
                      event->y_root >= top && event->y_root < top + popup_.get_allocated_height();
  if (inside) return false;
  Close();
  return true;
}

// The row under the moving pointer is the one Enter picks; a list that
// opens under a pointer at rest leaves the keyboard's row alone.
bool DropDownList::ListPointerMoved(GdkEventMotion* event) {
  Gtk::TreeModel::Path row, cursor;
  Gtk::TreeViewColumn* column = nullptr;
  int cell_x = 0, cell_y = 0;
  if (!view_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), row, column, cell_x, cell_y))
    return false;
  view_.get_cursor(cursor, column);
  if (row != cursor) view_.set_cursor(row);
  return false;
}

bool DropDownList::ListButtonPressed(GdkEventButton*) {
  pressed_in_list_ = true;
  return false;
}

bool DropDownList::ListButtonReleased(GdkEventButton* event) {
  if (!pressed_in_list_) return false;
  pressed_in_list_ = false;
  Gtk::TreeModel::Path row;
  Gtk::TreeViewColumn* column = nullptr;
  int cell_x = 0, cell_y = 0;
  if (!view_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), row, column, cell_x, cell_y))
    return false;
  // The list ends its click before it goes: shut in the middle of one, it
  // would keep the keyboard from the window.
  pending_pick_.disconnect();
  pending_pick_ =
      Glib::signal_idle().connect(sigc::bind_return(sigc::bind(sigc::mem_fun(*this, &DropDownList::Pick), row), false));
  return false;
}

bool DropDownList::PopupKeyPressed(GdkEventKey* event) {
  if (event->is_modifier) return true;
  const bool alt = (event->state & GDK_MOD1_MASK) != 0;
  const int page = kRowsShown - 1;
  const int all = static_cast<int>(combo_.get_model()->children().size());
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
      PickCursorRow();
      return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      alt ? Close() : MoveCursor(-1);
      return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      alt ? Close() : MoveCursor(1);
      return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      MoveCursor(-page);
      return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      MoveCursor(page);
      return true;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      MoveCursor(-all);
      return true;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      MoveCursor(all);
      return true;
    case GDK_KEY_Escape:
    case GDK_KEY_F4:
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
      Close();
      return true;
    default:
      // The keyboard is the list's while it is open.
      return true;
  }
}

bool DropDownList::PopupGrabBroken(GdkEventGrabBroken* event) {
  // GDK learns that an earlier opening's grab ended only when it reads the
  // server's news of that list being hidden, which may come after the list
  // opened again: that late break names no grab after it, and the list's
  // own grab still holds.
  GdkDevice* device = gdk_event_get_device(reinterpret_cast<GdkEvent*>(event));
  const bool still_held =
      grabbed_seat_ && device && gdk_display_device_is_grabbed(gdk_seat_get_display(grabbed_seat_), device);
  if (!event->grab_window && still_held) return false;
  Close();
  return false;
}

void DropDownList::MoveCursor(int rows) {
  const int count = static_cast<int>(combo_.get_model()->children().size());
  if (count == 0) return;
  Gtk::TreeModel::Path cursor;
  Gtk::TreeViewColumn* column = nullptr;
  view_.get_cursor(cursor, column);
  const int from = cursor.empty() ? 0 : cursor[0];
  const Gtk::TreeModel::Path to = Row(std::clamp(from + rows, 0, count - 1));
  view_.set_cursor(to);
  view_.scroll_to_row(to);
}

void DropDownList::PickCursorRow() {
  Gtk::TreeModel::Path cursor;
  Gtk::TreeViewColumn* column = nullptr;
  view_.get_cursor(cursor, column);
  if (cursor.empty()) {
    Close();
    return;
  }
  Pick(cursor);
}

void DropDownList::Pick(const Gtk::TreeModel::Path& row) {
  Close();
  combo_.set_active(row[0]);
}

}  // namespace veloxa
