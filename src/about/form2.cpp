// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/form2.h"

#include "about/about_pictures.h"
#include "about/form3.h"
#include "browser/main_window.h"

#include <gtkmm/cssprovider.h>

namespace veloxa {

namespace {
// The window was drawn in the standard Windows scheme, whose system colours
// it uses: window text and button text black, highlighted text and caption
// text white.
const Gdk::RGBA kHighlightText("rgb(255,255,255)");
const Gdk::RGBA kCaptionText("rgb(255,255,255)");
const Gdk::RGBA kWhite("rgb(255,255,255)");
const Gdk::RGBA kBlue("rgb(0,0,255)");

// The window-text colour, which the window and its labels have for background.
constexpr const char* kBackgroundCss = "* { background-color: rgb(0,0,0); }";

constexpr const char* kDisclaimer =
    "Veloxa was created by Tamsworth using Microsoft Visual Basic 6.0 programming software.  "
    "The webbrowser is actually Microsoft's Internet Explorer, with the coding, and framework of "
    "the browser added by Tamsworth.";
constexpr const char* kSystemInfo = "System information cannot be accessed at this time.";

// "Corvane Computer Solutions", "Email Us" and "System Info" fit their
// places in a narrow face only.
constexpr const char* kFontFamily = "Liberation Sans Narrow";
constexpr double kFontPoints = 8;

void PaintBlack(Gtk::Widget& widget) {
  static const Glib::RefPtr<Gtk::CssProvider> css = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(kBackgroundCss);
    return provider;
  }();
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// "System Info" fills its button but for a pixel on each side.
void NarrowPadding(Gtk::Button& button) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data("button { padding: 0 1px; }");
  button.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
}  // namespace

Form2::Form2(Form2Services services)
    : Line1{4800, 600, 120, 600, kCaptionText},
      Line2{120, 600, 120, 1200, kCaptionText},
      Line3{120, 1200, 1320, 1200, kCaptionText},
      Line4{120, 1200, 120, 2640, kCaptionText},
      Line5{120, 2640, 4800, 2640, kCaptionText},
      Label1("Veloxa:", kHighlightText),
      Label2("Version 5.0", kHighlightText),
      Label3("Veloxa created and maintained by Tamsworth.", kHighlightText),
      Label4("Corvane Computer Solutions", kWhite),
      Label8("800 x 600 Resolution Version", kHighlightText),
      Label5("Email Us", kHighlightText),
      services_(services) {
  set_title("About Veloxa");
  SetBorder(Border::FixedToolWindow);
  set_skip_taskbar_hint(true);
  SetClientArea(controls_, {TwipsToPixels(2490), TwipsToPixels(2085), TwipsToPixels(4965), TwipsToPixels(3210)});
  BuildLayout();
  ConnectHandlers();
}

void Form2::BuildLayout() {
  PaintBlack(*this);
  controls_.SetFont(kFontFamily, kFontPoints);
  Image2.set(BannerPicture());
  PaintBlack(image2_box_);
  image2_box_.add(Image2);
  controls_.Put(image2_box_, 240, 120, 4440, 345);
  for (const Line* line : {&Line1, &Line2, &Line3, &Line4, &Line5}) controls_.Draw(*line);
  PlaceLabel(label1_box_, Label1, 240, 960, 1140, 195, true, false);
  PlaceLabel(label2_box_, Label2, 3840, 960, 975, 195, true, false);
  PlaceLabel(label3_box_, Label3, 240, 1320, 2160, 435, false, true);
  PlaceLabel(label4_box_, Label4, 240, 1800, 2085, 195, true, false);
  PlaceLabel(label8_box_, Label8, 2520, 1800, 1335, 615, false, true);
  NarrowPadding(Command4);
  controls_.Put(Command4, 4080, 1920, 735, 495);
  PlaceLabel(label5_box_, Label5, 960, 2280, 615, 195, false, false);
  controls_.Put(Command3, 1080, 2760, 975, 375);
  controls_.Put(Command1, 4200, 2760, 615, 375);

  SetDefaultButton(Command1);
  SetTabOrder(controls_, {&Command1, &Command3, &Command4});
  controls_.show_all();
}

void Form2::PlaceLabel(Gtk::EventBox& box, ColoredLabel& label, int left, int top, int width, int height, bool bold,
                       bool wraps) {
  if (bold) MakeBold(label);
  label.set_xalign(0.0f);
  label.set_yalign(0.0f);
  if (wraps) {
    label.set_line_wrap(true);
    label.set_max_width_chars(1);
  }
  PaintBlack(box);
  box.add(label);
  controls_.Put(box, left, top, width, height);
}

void Form2::ConnectHandlers() {
  // The window sees every key before the control that has the focus.
  signal_key_press_event().connect(sigc::mem_fun(*this, &Form2::Form_KeyDown), false);
  add_events(Gdk::POINTER_MOTION_MASK);
  ConnectMouseMove(*this, &Form2::Form_MouseMove);
  label3_box_.add_events(Gdk::POINTER_MOTION_MASK);
  ConnectMouseMove(label3_box_, &Form2::Label3_MouseMove);
  label8_box_.add_events(Gdk::POINTER_MOTION_MASK);
  ConnectMouseMove(label8_box_, &Form2::Label8_MouseMove);
  ConnectMouseMove(label4_box_, &Form2::Label4_MouseMove);
  ConnectMouseMove(label5_box_, &Form2::Label5_MouseMove);
  label4_box_.signal_click.connect(sigc::mem_fun(*this, &Form2::Label4_Click));
  label5_box_.signal_click.connect(sigc::mem_fun(*this, &Form2::Label5_Click));
  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form2::Command1_Click));
  Command3.signal_clicked().connect(sigc::mem_fun(*this, &Form2::Command3_Click));
  Command4.signal_clicked().connect(sigc::mem_fun(*this, &Form2::Command4_Click));
}

// A move of the pointer over a control, its crossing into it included: a
// quick move that ends over the control may reach it as a crossing alone,
// and the control's colour would wait for the next move.
void Form2::ConnectMouseMove(Gtk::Widget& control, bool (Form2::*handler)()) {
  control.signal_motion_notify_event().connect(sigc::hide(sigc::mem_fun(*this, handler)));
  control.signal_enter_notify_event().connect(sigc::hide(sigc::mem_fun(*this, handler)));
}

// The S key, whatever Shift, Ctrl and Alt say; the key still goes on to
// the focused control.
bool Form2::Form_KeyDown(GdkEventKey* event) {
  if (gdk_keyval_to_lower(event->keyval) == GDK_KEY_s) services_.windows.Show<Form3>();
  return false;
}

bool Form2::Form_MouseMove() {
  RestoreLinks();
  return true;
}

bool Form2::Label3_MouseMove() {
  RestoreLinks();
  return true;
}

bool Form2::Label8_MouseMove() {
  RestoreLinks();
  return true;
}

bool Form2::Label4_MouseMove() {
  Label4.SetForeColor(kBlue);
  return true;
}

bool Form2::Label5_MouseMove() {
  Label5.SetForeColor(kBlue);
  return true;
}

void Form2::Label4_Click() {
  HideBoth();
  if (MainWindow* browser = MainWindowOf(services_.windows)) {
    browser->Raise();
    browser->Navigate(services_.settings.urls.MakerSite);
  }
}

void Form2::Label5_Click() {
  HideBoth();
  if (MainWindow* browser = MainWindowOf(services_.windows)) browser->Navigate(services_.settings.urls.MakerMailto);
}

void Form2::Command1_Click() { services_.windows.Unload<Form2>(); }

void Form2::Command3_Click() { services_.boxes.MsgBox(kDisclaimer, MsgIcon::None, kAppTitle, this); }

void Form2::Command4_Click() { services_.boxes.MsgBox(kSystemInfo, MsgIcon::Information, kAppTitle, this); }

void Form2::RestoreLinks() {
  Label4.SetForeColor(kWhite);
  Label5.SetForeColor(kWhite);
}

void Form2::HideBoth() {
  hide();
  if (Form3* credits = services_.windows.Instance<Form3>()) credits->hide();
}

}  // namespace veloxa
