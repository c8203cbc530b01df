#include "browser/form1.h"

#include "browser/app_icon.h"
#include "browser/state_files.h"
#include "platform/drive_c.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>

#include <functional>

namespace veloxa {

namespace {
constexpr const char* kToolbarFont = "Comic Sans MS";
constexpr double kToolbarPoints = 8.25;

// The address box has a fixed height in twips; the theme's padding would
// make it taller than its place.
void fit_to_place(Gtk::ComboBoxText& combo) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data("entry, button { min-height: 0; padding-top: 0; padding-bottom: 0; }");
  std::function<void(Gtk::Widget&)> style = [&](Gtk::Widget& widget) {
    widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) container->forall(style);
  };
  combo.forall(style);
}
}  // namespace

Form1::Form1(Form1Services services)
    : WebBrowser1(services.web),
      Timer1(services.clock, 200),
      Timer2(services.clock, 0),
      services_(services),
      home_page_file_(MapDriveC(kHomePageFile)) {
  set_title("[Veloxa 5.0] - ");
  set_icon(AppIcon());
  // The design size applies when the user restores the window.
  set_default_size(TwipsToPixels(9480), TwipsToPixels(6510));
  move(TwipsToPixels(1395), TwipsToPixels(1170));
  maximize();
  build_layout();
  build_menus();
  set_tab_order();
  connect_commands();
  connect_layouts();
}

Form1::~Form1() { controls_.remove(WebBrowser1.widget()); }

void Form1::build_layout() {
  add(frame_);
  frame_.pack_start(menu_bar, Gtk::PACK_SHRINK);
  frame_.pack_start(client_, Gtk::PACK_EXPAND_WIDGET);
  client_.add(controls_);

  place_buttons();
  controls_.put(Combo1, 4440, 0, 5535, 315);
  Combo1.get_entry()->set_text("http://");
  Combo1.get_entry()->set_activates_default(true);
  Combo1.get_accessible()->set_name("Address");
  fit_to_place(Combo1);
  Combo1.get_entry()->get_accessible()->set_name("Address");
  WebBrowser1.PlaceIn(controls_, 120, 480, 11775, 7620);

  // The status bar alone is docked: to the bottom edge, across the full
  // width. The progress bar keeps its place and lies over it.
  StatusBar1.set_valign(Gtk::ALIGN_END);
  StatusBar1.set_halign(Gtk::ALIGN_FILL);
  client_.add_overlay(StatusBar1);
  ProgressBar1.set_halign(Gtk::ALIGN_START);
  ProgressBar1.set_valign(Gtk::ALIGN_START);
  ProgressBar1.set_margin_start(TwipsToPixels(7800));
  ProgressBar1.set_margin_top(TwipsToPixels(8160));
  ProgressBar1.set_size_request(TwipsToPixels(3915), TwipsToPixels(225));
  client_.add_overlay(ProgressBar1);

  // Label1 and Label4 hold the stored addresses and are never shown.
  Label1.set_no_show_all(true);
  Label4.set_no_show_all(true);
  frame_.show_all();
}

void Form1::place_buttons() {
  struct Place {
    AxButton& button;
    int left, width;
  };
  for (Place place : {Place{Command2, 120, 735}, Place{Command3, 960, 735}, Place{Command4, 1800, 735},
                      Place{Command5, 2640, 735}, Place{Command6, 3480, 735},
                      Place{Command1, 10080, 735}, Place{Toggle1, 10920, 855}}) {
    place.button.SetFont(kToolbarFont, kToolbarPoints, true);
    place.button.SetForeColor(kColorWindowText);
    controls_.put(place.button, place.left, 0, place.width, 375);
  }
  Command2.SetMaskColor(kColorHighlight);
  Command2.SetShowFlatGrey(true);

  Command1.face().set_can_default(true);
  set_default(Command1.face());
}

void Form1::set_tab_order() {
  controls_.set_focus_chain({&WebBrowser1.widget(), &Combo1, &Command2.face(), &Command3.face(),
                             &Command4.face(), &Command5.face(), &Command1.face(), &Toggle1.face(),
                             &Command6.face()});
  set_focus(WebBrowser1.widget());
}

void Form1::on_show() {
  VbWindow::on_show();
  Timer1.SetEnabled(true);
}

bool Form1::on_key_press_event(GdkEventKey* event) {
  // The focused web view sees a key before the window's accelerators, so
  // Ctrl+P typed into the page prints once and never comes back as File >
  // Print.
  Gtk::Widget* focus = get_focus();
  if (focus && (focus == &WebBrowser1.widget() || focus->is_ancestor(WebBrowser1.widget()))) {
    if (gtk_window_propagate_key_event(gobj(), event)) return true;
    if (gtk_window_activate_key(gobj(), event)) return true;
    return false;
  }
  return VbWindow::on_key_press_event(event);
}

}  // namespace veloxa
