// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every window of the program. A window's controls are members
// held by value, so a window is never copied; its Form_Load and Form_Unload
// run when the registry creates it and when the user closes it.
//
// The base keeps the window rules GTK does not give by itself:
// - placement and size are the client area's, below the menu bar;
// - the border offers what the window's border style allows, and nothing more;
// - a window that opens has the keyboard focus on the first control of its
//   tab order that can take it;
// - the default button is the default whenever it is visible (GTK drops a
//   default that is hidden and never takes it back), Enter in a text box
//   clicks it, and Esc clicks the cancel button.
#include <gdkmm/rectangle.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>
#include <gtkmm/menubar.h>
#include <gtkmm/window.h>

#include <vector>

namespace veloxa {

class Form : public Gtk::Window {
 public:
  enum class Border {
    // Resizable, with minimize and maximize buttons.
    Sizable,
    // A small title bar with a close box only; not resizable.
    FixedToolWindow,
  };

  Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Runs once, right after the window is created, before it is first shown.
  virtual void Form_Load() {}
  // Runs when the user closes the window with its close box.
  virtual void Form_Unload() {}

 protected:
  // Makes `client` the window's client area, with `menu_bar` (if any)
  // above it. `place` is the client area's top-left corner on the screen
  // and its size, in pixels: where the window opens, and the size it opens
  // with (or is restored to, for a window that opens maximized).
  void SetClientArea(Gtk::Widget& client, const Gdk::Rectangle& place, Gtk::MenuBar* menu_bar = nullptr);
  void SetBorder(Border border);
  // A window without a control box has no close, minimize or maximize
  // button: it draws its own title bar, which moves the window when
  // dragged, and the window manager draws no frame around it.
  void SetControlBox(bool shown);
  // The order in which Tab visits the controls in `container`. Each entry
  // is one of the container's direct children or a control inside one,
  // which stands for that child.
  void SetTabOrder(Gtk::Container& container, const std::vector<Gtk::Widget*>& controls);
  void SetDefaultButton(Gtk::Widget& button);
  void SetCancelButton(Gtk::Button& button);

  void on_realize() override;
  void on_show() override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  void FocusFirstControl();
  void RestoreDefault();
  void OnPressInside(int presses, double x, double y);
  bool OnCaptionPress(GdkEventButton* event);
  bool DrawOwnFrame(const Cairo::RefPtr<Cairo::Context>& cr);
  void OnTitleChange();

  Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* client_ = nullptr;
  Gtk::MenuBar* menu_bar_ = nullptr;
  // The width of the line a window without a control box draws around
  // itself, in pixels.
  static constexpr int kOwnFrame = 1;
  Gtk::EventBox caption_bar_;
  Gtk::Label caption_;
  bool control_box_ = true;
  Gdk::Rectangle place_;
  bool has_place_ = false;
  Border border_ = Border::Sizable;
  std::vector<Gtk::Widget*> tab_order_;
  Glib::RefPtr<Gtk::GestureMultiPress> press_inside_;
  Gtk::Widget* default_button_ = nullptr;
  Gtk::Button* cancel_button_ = nullptr;
};

}  // namespace veloxa
