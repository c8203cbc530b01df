// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A menu item with a check mark that changes only when the program sets it.
// GTK's own check item flips its mark on a click before any handler runs;
// here a click only raises signal_click, and SetChecked is the one way to
// change the mark.
#include <gtkmm/checkmenuitem.h>

namespace veloxa {

class CheckMenuItem : public Gtk::CheckMenuItem {
 public:
  explicit CheckMenuItem(const Glib::ustring& label) : Gtk::CheckMenuItem(label, true) {}

  bool Checked() const { return get_active(); }
  void SetChecked(bool checked);

  sigc::signal<void()> signal_click;

 protected:
  void on_activate() override;

 private:
  bool setting_ = false;
};

}  // namespace veloxa
