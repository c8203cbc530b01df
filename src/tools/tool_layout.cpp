// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tool_layout.h"

#include <gtkmm/cssprovider.h>

#include <locale>
#include <sstream>

namespace veloxa {

namespace {
Glib::RefPtr<Gtk::CssProvider> Style(const char* css) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  return provider;
}

void AddStyle(Gtk::Widget& widget, const Glib::RefPtr<Gtk::CssProvider>& style) {
  widget.get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
}  // namespace

void UseToolWindowStyle(Gtk::Window& window, double points) {
  std::ostringstream css;
  css.imbue(std::locale::classic());
  css << "window { font-family: \"Liberation Sans\"; font-size: " << points << "pt; }";
  window.set_skip_taskbar_hint(true);
  AddStyle(window, Style(css.str().c_str()));
}

void PlaceControl(TwipFixed& area, Gtk::Widget& control, int left, int top, int width, int height) {
  static const auto style = Style(
      "button { min-height: 0; min-width: 0; padding: 0; }"
      "entry { min-height: 0; min-width: 0; padding-top: 0; padding-bottom: 0; }");
  AddStyle(control, style);
  area.Put(control, left, top, width, height);
}

void PlaceWrappedLabel(TwipFixed& area, Gtk::Label& label, int left, int top, int width, int height) {
  label.set_line_wrap(true);
  label.set_xalign(0.0f);
  label.set_yalign(0.0f);
  // Asks for no width of its own: the caption wraps at the placed width.
  label.set_max_width_chars(1);
  area.Put(label, left, top, width, height);
}

}  // namespace veloxa
