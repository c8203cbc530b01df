// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/form4.h"

#include "browser/main_window.h"
#include "browser/state_files.h"
#include "core/drive_c.h"
#include "core/text_file.h"

#include <string>

namespace veloxa {

namespace {
void PlaceFrame(TwipFixed& area, Gtk::Frame& frame, const char* caption, int left, int top, int width, int height) {
  frame.set_label(caption);
  frame.get_accessible()->set_name(caption);
  area.Put(frame, left, top, width, height);
}

void PlaceLabel(TwipFixed& area, Gtk::Label& label, int left, int top, int width, int height) {
  label.set_line_wrap(true);
  label.set_xalign(0.0f);
  label.set_yalign(0.0f);
  label.set_max_width_chars(1);
  area.Put(label, left, top, width, height);
}
}  // namespace

Form4::Form4(Form4Services services) : services_(services) {
  set_title("Internet Options...");
  SetBorder(Border::FixedToolWindow);
  SetClientArea(controls_, {TwipsToPixels(2700), TwipsToPixels(1080), TwipsToPixels(4455), TwipsToPixels(4950)});
  BuildLayout();

  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form4::Command1_Click));
  Command2.signal_clicked().connect(sigc::mem_fun(*this, &Form4::Command2_Click));
  Command3.signal_clicked().connect(sigc::mem_fun(*this, &Form4::Command3_Click));
  Command4.signal_clicked().connect(sigc::mem_fun(*this, &Form4::Command4_Click));
  Command5.signal_clicked().connect(sigc::mem_fun(*this, &Form4::Command5_Click));
  Command6.signal_clicked().connect(sigc::mem_fun(*this, &Form4::Command6_Click));
  Slider1.signal_value_changed().connect(sigc::mem_fun(*this, &Form4::Slider1_Change));
  // The slider was built at its lowest value before anything listened.
  Slider1_Change();
}

void Form4::BuildLayout() {
  // Frames first: the controls that lie over them are drawn above them.
  PlaceFrame(controls_, Frame1, "Homepage...", 120, 0, 4215, 1695);
  PlaceFrame(controls_, Frame2, "History...", 120, 3240, 4215, 1215);
  PlaceFrame(controls_, Frame3, "Reload Preferences...", 120, 1800, 4215, 1335);
  PlaceLabel(controls_, Label1, 120 + 840, 0 + 240, 3015, 495);
  PlaceLabel(controls_, Label2, 120 + 1080, 3240 + 240, 3015, 495);
  PlaceLabel(controls_, Label3, 120 + 1200, 1800 + 240, 2775, 495);

  controls_.Put(Command1, 480, 1200, 1095, 375);
  controls_.Put(Command2, 1680, 1200, 1095, 375);
  controls_.Put(Command3, 2880, 1200, 1095, 375);
  Text1.set_text("http://");
  Text1.get_accessible()->set_name("Homepage");
  controls_.Put(Text1, 480, 840, 3495, 285);
  controls_.Put(Command4, 2880, 3960, 1095, 375);
  controls_.Put(Command5, 3360, 4560, 975, 375);
  controls_.Put(Command6, 2280, 4560, 975, 375);

  Slider1.get_accessible()->set_name("Reload period");
  controls_.Put(Slider1, 240, 2520, 3375, 375);

  Text2.set_sensitive(false);
  Text2.get_accessible()->set_name("Seconds");
  controls_.Put(Text2, 120 + 3540, 1800 + 720, 435, 285);

  SetDefaultButton(Command5);
  SetCancelButton(Command6);
  // The frames and labels are in the order too; they take no focus.
  SetTabOrder(controls_, {&Frame1, &Label1, &Command1, &Command2, &Command3, &Text1, &Frame2, &Label2, &Command4,
                          &Command5, &Command6, &Frame3, &Label3, &Slider1, &Text2});
  controls_.show_all();
}

void Form4::Command1_Click() {
  if (MainWindow* browser = MainWindowOf(services_.windows)) Text1.set_text(browser->LocationURL());
}

void Form4::Command2_Click() { Text1.set_text(services_.settings.urls.MakerSite); }

void Form4::Command3_Click() { Text1.set_text("about:blank"); }

void Form4::Command4_Click() {
  // Only the list: the address text stays as it is.
  if (MainWindow* browser = MainWindowOf(services_.windows)) browser->ClearAddressList();
}

void Form4::Command5_Click() {
  Status saved = WriteLineAtomically(MapDriveC(kHomePageFile), Text1.get_text().raw());
  if (!saved) services_.boxes.MsgBox(saved.error(), MsgIcon::Warning, kAppTitle, this);
  if (MainWindow* browser = MainWindowOf(services_.windows))
    browser->SetReloadInterval(std::stoi(Text2.get_text() + "000"));
  hide();
}

void Form4::Command6_Click() { hide(); }

void Form4::Slider1_Change() {
  const std::string seconds = std::to_string(Slider1.Value());
  if (Text2.get_text() != seconds) Text2.set_text(seconds);
}

}  // namespace veloxa
