// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"

#include <gtkmm/liststore.h>

namespace veloxa {

std::string Form1::LocationURL() const { return WebBrowser1.LocationURL(); }

void Form1::SetAddressText(const std::string& text) { Combo1.get_entry()->set_text(text); }

void Form1::ClearAddressList() {
  if (auto list = Glib::RefPtr<Gtk::ListStore>::cast_dynamic(Combo1.get_model())) list->clear();
}

void Form1::SetReloadInterval(int milliseconds) { Timer2.SetInterval(milliseconds); }

void Form1::Stop() { WebBrowser1.Stop(); }

void Form1::Raise() { present(); }

}  // namespace veloxa
