#include "tools/control_style.h"

#include <gtkmm/container.h>

#include <functional>
#include <locale>
#include <sstream>

namespace veloxa {

Glib::RefPtr<Gtk::CssProvider> FitToPlace(Gtk::Widget& control, const ControlFont& font) {
  auto provider = Gtk::CssProvider::create();
  SetControlFont(provider, font);
  std::function<void(Gtk::Widget&)> style = [&](Gtk::Widget& widget) {
    widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) container->forall(style);
  };
  style(control);
  return provider;
}

void SetControlFont(const Glib::RefPtr<Gtk::CssProvider>& style, const ControlFont& font) {
  std::ostringstream css;
  css.imbue(std::locale::classic());
  css << "* { font-family: \"" << font.face << "\"; font-size: " << font.points << "pt; font-weight: "
      << (font.bold ? "bold" : "normal") << "; min-height: 0; min-width: 0; padding: 0 2px; }\n"
         "combobox, combobox > box, combobox button > box { padding: 0; }\n"
         "combobox button { padding: 0 1px; }\n"
         "combobox arrow { min-width: 12px; min-height: 12px; }";
  style->load_from_data(css.str());
}

}  // namespace veloxa
