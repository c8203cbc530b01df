// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry/form.h"

#include "registry/window_manager.h"

#include <gdkmm/window.h>
#include <gtkmm/combobox.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>

#include <functional>

namespace veloxa {

void Form::SetClientArea(Gtk::Widget& client, const Gdk::Rectangle& place, Gtk::MenuBar* menu_bar) {
  client_ = &client;
  menu_bar_ = menu_bar;
  place_ = place;
  has_place_ = true;
  if (menu_bar) layout_.pack_start(*menu_bar, Gtk::PACK_SHRINK);
  layout_.pack_start(client, Gtk::PACK_EXPAND_WIDGET);
  add(layout_);
  layout_.show();
}

void Form::SetBorder(Border border) {
  border_ = border;
  if (border == Border::FixedToolWindow) {
    set_resizable(false);
    // The window type openbox, xfwm4 and metacity all draw with a close
    // box alone (openbox offers to minimize any other type whatever the
    // Motif hints say; metacity draws a toolbar window with no title bar).
    // The Motif hints set at realize say the same to the others.
    set_type_hint(Gdk::WINDOW_TYPE_HINT_MENU);
    // Window managers do not give the keyboard to such a window when it is
    // clicked inside, only on its title bar: the window asks for it, before
    // the control under the pointer takes the click.
    press_inside_ = Gtk::GestureMultiPress::create(*this);
    press_inside_->set_propagation_phase(Gtk::PHASE_CAPTURE);
    press_inside_->signal_pressed().connect(sigc::mem_fun(*this, &Form::OnPressInside));
  }
}

void Form::SetControlBox(bool shown) {
  control_box_ = shown;
  if (shown) return;
  // The one type window managers give neither a frame nor any button, and
  // openbox no close either: the title bar is the window's own.
  set_type_hint(Gdk::WINDOW_TYPE_HINT_SPLASHSCREEN);
  set_decorated(false);
  caption_.set_xalign(0.0f);
  caption_.set_ellipsize(Pango::ELLIPSIZE_END);
  caption_bar_.add(caption_);
  // A small title bar in the caption colours of the program's day.
  caption_bar_.get_style_context()->add_class("veloxa-caption");
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      ".veloxa-caption { background-color: #000080; padding: 2px 4px; }"
      ".veloxa-caption label { color: #ffffff; font-family: \"MS Sans Serif\"; font-size: 8.25pt;"
      " font-weight: bold; }");
  caption_bar_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  caption_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  caption_bar_.signal_button_press_event().connect(sigc::mem_fun(*this, &Form::OnCaptionPress));
  property_title().signal_changed().connect(sigc::mem_fun(*this, &Form::OnTitleChange));
  OnTitleChange();
  layout_.pack_start(caption_bar_, Gtk::PACK_SHRINK);
  layout_.reorder_child(caption_bar_, 0);
  caption_bar_.show_all();
  // With no frame from the window manager, a line of its own around it.
  layout_.set_border_width(kOwnFrame);
  signal_draw().connect(sigc::mem_fun(*this, &Form::DrawOwnFrame), true);
}

bool Form::DrawOwnFrame(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->set_source_rgb(0.25, 0.25, 0.25);
  cr->set_line_width(kOwnFrame);
  cr->rectangle(kOwnFrame / 2.0, kOwnFrame / 2.0, get_allocated_width() - kOwnFrame,
                get_allocated_height() - kOwnFrame);
  cr->stroke();
  return false;
}

void Form::OnTitleChange() { caption_.set_text(get_title()); }

bool Form::OnCaptionPress(GdkEventButton* event) {
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
  begin_move_drag(static_cast<int>(event->button), static_cast<int>(event->x_root), static_cast<int>(event->y_root),
                  event->time);
  return true;
}

void Form::OnPressInside(int, double, double) {
  if (!is_active()) present(gtk_get_current_event_time());
}

void Form::SetTabOrder(Gtk::Container& container, const std::vector<Gtk::Widget*>& controls) {
  tab_order_.clear();
  for (Gtk::Widget* control : controls) {
    Gtk::Widget* child = control;
    while (child && child->get_parent() != &container) child = child->get_parent();
    if (!child) {
      g_critical("Form::SetTabOrder: a control is not inside its container");
      continue;
    }
    tab_order_.push_back(child);
    // A combo box with a text box is one stop, at its text box: its list
    // button takes no focus from Tab (Alt+Down opens the list).
    if (auto* combo = dynamic_cast<Gtk::ComboBox*>(control); combo && combo->get_has_entry())
      combo->set_focus_chain({combo->get_child()});
  }
  container.set_focus_chain(tab_order_);
}

void Form::SetDefaultButton(Gtk::Widget& button) {
  default_button_ = &button;
  button.set_can_default(true);
  set_default(button);
  button.signal_map().connect(sigc::mem_fun(*this, &Form::RestoreDefault));
}

void Form::SetCancelButton(Gtk::Button& button) { cancel_button_ = &button; }

void Form::on_realize() {
  if (has_place_) {
    // What lies above the client area: the window's own title bar, the
    // menu bar.
    int bars_height = 0;
    for (Gtk::Widget* bar : {static_cast<Gtk::Widget*>(&caption_bar_), static_cast<Gtk::Widget*>(menu_bar_)}) {
      if (!bar || !bar->get_visible()) continue;
      int minimum = 0, natural = 0;
      bar->get_preferred_height(minimum, natural);
      bars_height += natural;
    }
    // A window the user cannot resize is as large as its client area asks.
    if (get_resizable())
      set_default_size(place_.get_width(), place_.get_height() + bars_height);
    else
      client_->set_size_request(place_.get_width(), place_.get_height());
    // Static gravity places the window itself rather than its frame, so
    // the client area lies where the layout says whatever the frame is.
    set_gravity(Gdk::GRAVITY_STATIC);
    const int frame = static_cast<int>(layout_.get_border_width());
    move(place_.get_x() - frame, place_.get_y() - bars_height - frame);
  }
  // Xfwm4 and metacity leave a menu window out of the taskbar; a window
  // that keeps its entry is a normal one there, whose Motif hints they
  // honour. Openbox keeps the entry of a menu window and would offer to
  // minimize a normal one.
  if (border_ == Border::FixedToolWindow && control_box_ && !get_skip_taskbar_hint() &&
      !WindowManagerIgnoresMotifMinimize(*this))
    set_type_hint(Gdk::WINDOW_TYPE_HINT_NORMAL);
  Gtk::Window::on_realize();
  if (!control_box_) {
    get_window()->set_functions(Gdk::FUNC_MOVE);
  } else if (border_ == Border::FixedToolWindow) {
    get_window()->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
    get_window()->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_CLOSE);
  }
  // Enter in a single-line text box clicks the default button.
  if (default_button_) {
    std::function<void(Gtk::Widget&)> activate = [&](Gtk::Widget& widget) {
      if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) entry->set_activates_default(true);
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) container->forall(activate);
    };
    activate(layout_);
  }
}

void Form::on_show() {
  Gtk::Window::on_show();
  FocusFirstControl();
  // A window manager may keep the keyboard in the window the user worked
  // in last; a window that opens asks for it.
  present();
}

bool Form::on_key_press_event(GdkEventKey* event) {
  const bool plain = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0;
  if (event->keyval == GDK_KEY_Escape && plain && cancel_button_ && cancel_button_->get_is_drawable() &&
      cancel_button_->is_sensitive()) {
    cancel_button_->clicked();
    return true;
  }
  return Gtk::Window::on_key_press_event(event);
}

void Form::FocusFirstControl() {
  if (tab_order_.empty()) return;
  unset_focus();
  for (Gtk::Widget* control : tab_order_) {
    if (control->child_focus(Gtk::DIR_TAB_FORWARD)) return;
  }
}

void Form::RestoreDefault() { set_default(*default_button_); }

}  // namespace veloxa
