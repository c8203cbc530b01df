// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/form10.h"

#include "tools/tool_pictures.h"

#include <cmath>

namespace veloxa {

namespace {
constexpr const char* kInvitation =
    "To begin optimizing your system, click Begin Optimization.  The process should take about 1 "
    "minute, and improve your system's performance.";
constexpr const char* kDeleting = "Deleting Windows 95...";
constexpr const char* kFatalError =
    "Error 403.  Componets needed for Windows to run have been deleted.  You need to reinstall "
    "Windows 95.";

// Label2 and Label3 size themselves to their captions: Label2 from its left
// edge, Label3, whose caption is centred, about its middle.
constexpr int kLabel2Left = 4080;
constexpr int kLabel3Middle = 3480 + 75 / 2;
constexpr int kLabelTop = 1080;

int PixelsToTwips(int pixels) { return static_cast<int>(std::lround(pixels * 1440.0 / ScreenDpi())); }

// The caption's own size, in twips.
void CaptionSize(Gtk::Label& label, int& width, int& height) {
  int minimum = 0, natural_width = 0, natural_height = 0;
  label.get_preferred_width(minimum, natural_width);
  label.get_preferred_height(minimum, natural_height);
  width = PixelsToTwips(natural_width);
  height = PixelsToTwips(natural_height);
}

// The bar fills its whole place, and a disabled bar still shows how far it
// got: disabling it only stops it taking input, as it always did.
void FillHeight(ProgressBar& bar, int pixels) {
  bar.FillHeight(pixels);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "progress:disabled { background-color: @theme_selected_bg_color; "
      "border-color: @theme_selected_bg_color; }");
  bar.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}
}  // namespace

Form10::Form10(Form10Services services)
    : Timer1(services.clock, 100), Timer2(services.clock, 1), Timer3(services.clock, 3000), services_(services) {
  set_title("Windows Optimizer");
  set_icon(ToolPicture(kComputerPicture, 32));
  SetBorder(Border::FixedToolWindow);
  SetControlBox(false);
  set_deletable(false);
  set_skip_taskbar_hint(true);
  SetClientArea(controls_, {TwipsToPixels(2910), TwipsToPixels(3090), TwipsToPixels(4575), TwipsToPixels(1590)});
  BuildLayout();

  signal_delete_event().connect(sigc::mem_fun(*this, &Form10::Form_QueryUnload));
  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form10::Command1_Click));
  Timer1.signal_timer.connect(sigc::mem_fun(*this, &Form10::Timer1_Timer));
  Timer2.signal_timer.connect(sigc::mem_fun(*this, &Form10::Timer2_Timer));
  Timer3.signal_timer.connect(sigc::mem_fun(*this, &Form10::Timer3_Timer));
}

void Form10::BuildLayout() {
  // Bottommost first: Label1 lies over the picture's corner of its place.
  Image1.set(ToolPicture(kErrorPicture, TwipsToPixels(480)));
  Image1.set_no_show_all(true);
  controls_.Put(Image1, 3840, 120, 480, 480);

  Label2.set_xalign(0.0f);
  controls_.Put(Label2, kLabel2Left, kLabelTop, 45, 195);
  Label3.set_justify(Gtk::JUSTIFY_CENTER);
  controls_.Put(Label3, 3480, kLabelTop, 75, 195);

  caption1_.set_text("Begin Optimization");
  caption1_.set_line_wrap(true);
  caption1_.set_justify(Gtk::JUSTIFY_CENTER);
  caption1_.set_max_width_chars(1);
  Command1.add(caption1_);
  Command1.get_accessible()->set_name("Begin Optimization");
  controls_.Put(Command1, 1680, 1080, 1215, 495);

  ProgressBar1.set_no_show_all(true);
  controls_.Put(ProgressBar1, 0, 720, 4335, 255);
  FillHeight(ProgressBar1, TwipsToPixels(255));

  Label1.set_text(kInvitation);
  Label1.set_line_wrap(true);
  Label1.set_xalign(0.0f);
  Label1.set_yalign(0.0f);
  Label1.set_max_width_chars(1);
  Label1.get_style_context()->add_provider(label1_font_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  controls_.Put(Label1, 0, 0, 4455, 615);

  SetDefaultButton(Command1);
  SetTabOrder(controls_, {&Label1, &ProgressBar1, &Command1, &Label3, &Label2, &Image1});
  controls_.show_all();
}

// There is no close box, and the window manager's close is refused too: the
// window leaves only by the sequence's own end.
bool Form10::Form_QueryUnload(GdkEventAny*) { return true; }

void Form10::Command1_Click() {
  SetLabel3("Optimizing...");
  Timer1.SetEnabled(true);
  ProgressBar1.show();
  Command1.set_sensitive(false);
}

// The first count: 99 ticks, then the notice. Ticks that fall due while the
// box is open are dropped, so the notice comes once.
void Form10::Timer1_Timer() {
  ProgressBar1.SetValue(ProgressBar1.Value() + 1);
  ShowPercent();
  if (ProgressBar1.Value() != 99) return;
  ProgressBar1.set_sensitive(false);
  SetLabel2("100");
  services_.boxes.MsgBox("Optimization complete.", MsgIcon::None, "Status", this);
  Timer2.SetEnabled(true);
  Label1.set_text(kDeleting);
  label1_font_->load_from_data("label { font-size: 14pt; font-weight: bold; }");
  Image1.show();
  ProgressBar1.SetValue(0);
  Timer1.SetEnabled(false);
}

// The second count, as fast as the timer goes: to 100, then the notice, and
// the window hides. A step the bar refuses is skipped.
void Form10::Timer2_Timer() {
  ProgressBar1.SetValue(ProgressBar1.Value() + 1);
  ShowPercent();
  SetLabel3("Deleting...");
  if (ProgressBar1.Value() != 100) return;
  SetLabel2("100%");
  ProgressBar1.set_sensitive(false);
  services_.boxes.MsgBox("Windows 95 has been deleted!", MsgIcon::None, "Ha Ha Ha Ha Ha!", this);
  Timer3.SetEnabled(true);
  hide();
  Timer2.SetEnabled(false);
}

// Once, three seconds after the window hid. The program ends as File > Exit
// ends it: the last address is not saved.
void Form10::Timer3_Timer() {
  Timer3.SetEnabled(false);
  services_.boxes.MsgBox(kFatalError, MsgIcon::Critical, "Fatal Error");
  services_.windows.EndProgram();
}

void Form10::ShowPercent() { SetLabel2(std::to_string(ProgressBar1.Value()) + "%"); }

void Form10::SetLabel2(const std::string& caption) {
  if (Label2.get_text() == caption) return;
  Label2.set_text(caption);
  int width = 0, height = 0;
  CaptionSize(Label2, width, height);
  controls_.Place(Label2, kLabel2Left, kLabelTop, width, height);
}

void Form10::SetLabel3(const std::string& caption) {
  if (Label3.get_text() == caption) return;
  Label3.set_text(caption);
  int width = 0, height = 0;
  CaptionSize(Label3, width, height);
  controls_.Place(Label3, kLabel3Middle - width / 2, kLabelTop, width, height);
}

}  // namespace veloxa
