#pragma once
// What a user reads off the main window and does to it, for the form and
// integration tests alike.
#include "browser/form1.h"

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

// Types an address into the address box and clicks Go!.
inline void Go(Form1& form, const std::string& address) {
  form.Combo1.get_entry()->set_text(address);
  form.Command1.face().clicked();
}

}  // namespace veloxa::test_support
