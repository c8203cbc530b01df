// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/form13.h"

#include "core/file_services.h"
#include "tools/tool_layout.h"

#include <gtkmm/cssprovider.h>

namespace veloxa {

namespace {
void PlaceLabel(TwipFixed& page, Gtk::Label& label, int left, int top, int width, int height) {
  label.set_xalign(0.0f);
  label.set_yalign(0.0f);
  page.Put(label, left, top, width, height);
}

void PlaceBox(TwipFixed& page, Gtk::Entry& box, const char* name, int left, int top, int width, int height) {
  box.get_accessible()->set_name(name);
  PlaceControl(page, box, left, top, width, height);
}

// Each page's area starts 30 twips in from the left and 315 down from the
// top, under the one row of tabs, and the frame round it is 30 twips wide.
void StyleMultiPage(Gtk::Notebook& multi_page) {
  auto style = Gtk::CssProvider::create();
  style->load_from_data(
      "notebook { padding: 0; }"
      "notebook > header { padding: 0; margin: 0; border-width: 0; min-height: 0; }"
      "notebook > header > tabs { margin: 0; padding: 0; min-height: 0; }"
      "notebook > header > tabs > tab { min-height: 19px; min-width: 0; margin: 0;"
      "  padding: 0 6px; }"
      "notebook > stack { border: 2px solid @borders; }");
  multi_page.get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  multi_page.set_show_border(false);
}
}  // namespace

Form13::Form13(Form13Services services) : services_(services) {
  set_title("File Utilities");
  // The forms package's captions are 8.25 points.
  UseToolWindowStyle(*this, 8.25);
  SetBorder(Border::FixedToolWindow);
  SetClientArea(form_, {TwipsToPixels(2700), TwipsToPixels(2280), TwipsToPixels(4665), TwipsToPixels(2745)});
  BuildLayout();
  ConnectHandlers();
}

void Form13::BuildLayout() {
  StyleMultiPage(MultiPage1);
  // 15 twips wider and higher than the window: its right and bottom edges
  // are cut off.
  form_.Put(MultiPage1, 0, 0, 4680, 2760);
  BuildPage1();
  BuildPage2();
  BuildPage3();
  MultiPage1.append_page(Page1, "Delete File");
  MultiPage1.append_page(Page2, "Open File");
  MultiPage1.append_page(Page3, "Copy File");
  set_focus(TextBox1);
  form_.show_all();
}

void Form13::BuildPage1() {
  PlaceBox(Page1, TextBox1, "File Location", 120, 480, 4320, 315);
  PlaceLabel(Page1, Label1, 120, 240, 960, 240);
  PlaceControl(Page1, CommandButton1, 3000, 960, 1320, 480);
  PlaceControl(Page1, CommandButton2, 3000, 1440, 1320, 480);
  PlaceControl(Page1, CommandButton10, 360, 1320, 1680, 360);
  Page1.set_focus_chain({&TextBox1, &CommandButton1, &CommandButton2, &CommandButton10});
}

void Form13::BuildPage2() {
  PlaceLabel(Page2, Label2, 120, 240, 960, 240);
  PlaceBox(Page2, TextBox2, "File Location", 120, 480, 4320, 315);
  PlaceControl(Page2, CommandButton3, 3000, 960, 1320, 480);
  PlaceControl(Page2, CommandButton4, 3000, 1440, 1320, 480);
  PlaceControl(Page2, CommandButton9, 360, 1320, 1680, 360);
  Page2.set_focus_chain({&TextBox2, &CommandButton3, &CommandButton4, &CommandButton9});
}

void Form13::BuildPage3() {
  PlaceLabel(Page3, Label3, 120, 240, 1320, 240);
  PlaceBox(Page3, TextBox3, "Source Location", 120, 480, 2760, 315);
  PlaceControl(Page3, CommandButton5, 3000, 360, 1440, 480);
  PlaceControl(Page3, CommandButton6, 3000, 960, 1440, 480);
  PlaceControl(Page3, CommandButton7, 3000, 1560, 1440, 480);
  PlaceLabel(Page3, Label4, 120, 960, 1200, 240);
  PlaceBox(Page3, TextBox4, "Target Location", 120, 1200, 2760, 315);
  PlaceControl(Page3, CommandButton8, 360, 1680, 1560, 360);
  Page3.set_focus_chain({&TextBox3, &CommandButton5, &CommandButton6, &CommandButton7, &TextBox4, &CommandButton8});
}

void Form13::ConnectHandlers() {
  CommandButton1.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton1_Click));
  CommandButton2.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton2_Click));
  CommandButton3.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton3_Click));
  CommandButton4.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton4_Click));
  CommandButton5.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton5_Click));
  CommandButton6.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton6_Click));
  CommandButton7.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton7_Click));
  CommandButton8.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton8_Click));
  CommandButton9.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton9_Click));
  CommandButton10.signal_clicked().connect(sigc::mem_fun(*this, &Form13::CommandButton10_Click));
}

void Form13::Say(const std::string& text) { services_.boxes.MsgBox(text, MsgIcon::None, kAppTitle, this); }

void Form13::Report(const Status& done, const std::string& success) { Say(done ? success : done.error()); }

// Delete File: the files a pattern left on purpose are named after the
// success.
void Form13::CommandButton1_Click() {
  if (TextBox1.get_text().empty()) return Say("Please supply a file path.");
  std::string left;
  const Status deleted = DeleteMatchingFiles(TextBox1.get_text().raw(), left);
  Report(deleted, left.empty() ? "File Deleted." : "File Deleted.\n\n" + left);
}

void Form13::CommandButton2_Click() {
  TextBox1.set_text("");
  TextBox1.grab_focus();
}

// Open: the program starts on its own; only a failure to start it is told.
void Form13::CommandButton3_Click() {
  if (TextBox2.get_text().empty()) return Say("Please supply a file path.");
  Status started = services_.keys.StartProgram(TextBox2.get_text().raw());
  if (!started) Say(started.error());
}

void Form13::CommandButton4_Click() {
  TextBox2.set_text("");
  TextBox2.grab_focus();
}

// Copy.
void Form13::CommandButton5_Click() {
  if (TextBox3.get_text().empty() || TextBox4.get_text().empty())
    return Say("Please supply a source and destination path.");
  Report(CopyFileTo(TextBox3.get_text().raw(), TextBox4.get_text().raw()), "File Copied.");
}

// Move: the source goes only once its copy is in place, and only the one
// file that was copied, whatever its name would match as a pattern.
void Form13::CommandButton6_Click() {
  if (TextBox3.get_text().empty() || TextBox4.get_text().empty())
    return Say("Please enter a source and destination path.");
  Report(MoveFileTo(TextBox3.get_text().raw(), TextBox4.get_text().raw()), "File Moved.");
}

void Form13::CommandButton7_Click() {
  TextBox3.set_text("");
  TextBox4.set_text("");
  TextBox3.grab_focus();
}

void Form13::CommandButton8_Click() { hide(); }
void Form13::CommandButton9_Click() { hide(); }
void Form13::CommandButton10_Click() { hide(); }

}  // namespace veloxa
