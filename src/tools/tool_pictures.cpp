// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tool_pictures.h"

// Made by glib-compile-resources from resources/tools.gresource.xml.
extern "C" void veloxa_tools_register_resource(void);

namespace veloxa {

Glib::RefPtr<Gdk::Pixbuf> ToolPicture(const std::string& name, int pixels) {
  // Registered on first use: a static library drops a constructor that
  // nothing calls.
  static const bool registered = (veloxa_tools_register_resource(), true);
  (void)registered;
  return Gdk::Pixbuf::create_from_resource("/org/veloxa/tools/" + name, pixels, pixels, true);
}

}  // namespace veloxa
