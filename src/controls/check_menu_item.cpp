// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/check_menu_item.h"

namespace veloxa {

void CheckMenuItem::SetChecked(bool checked) {
  if (checked == get_active()) return;
  // set_active goes through activate, which flips the mark only here.
  setting_ = true;
  set_active(checked);
  setting_ = false;
}

void CheckMenuItem::on_activate() {
  if (setting_)
    Gtk::CheckMenuItem::on_activate();
  else
    signal_click.emit();
}

}  // namespace veloxa
