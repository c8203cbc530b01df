// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/form11.h"

#include "browser/main_window.h"

#include <gtkmm/cssprovider.h>

namespace veloxa {

namespace {
// The page control's tab row is 315 twips high and each page's area lies
// 30 twips in from its other edges.
constexpr const char* kPageControlCss = R"(
notebook { padding: 0; margin: 0; border-width: 2px; }
notebook > header { padding: 0; margin: 0; min-height: 0; }
notebook > header > tabs { margin: 0; padding: 0; }
notebook > header > tabs > tab { min-height: 14px; min-width: 0; margin: 0; padding: 2px 6px; }
notebook > stack { padding: 0; margin: 0; }
)";
}  // namespace

Form11::Form11(Form11Services services) : services_(services) {
  set_title("Corvane");
  SetBorder(Border::FixedToolWindow);
  set_skip_taskbar_hint(true);
  SetClientArea(controls_, {TwipsToPixels(3720), TwipsToPixels(2880), TwipsToPixels(2505), TwipsToPixels(1425)});
  BuildLayout();
  CommandButton1.signal_clicked().connect(sigc::mem_fun(*this, &Form11::CommandButton1_Click));
  CommandButton2.signal_clicked().connect(sigc::mem_fun(*this, &Form11::CommandButton2_Click));
  MultiPage1.signal_switch_page().connect(sigc::mem_fun(*this, &Form11::MultiPage1_Change));
}

void Form11::BuildLayout() {
  BuildPages();
  auto css = Gtk::CssProvider::create();
  css->load_from_data(kPageControlCss);
  MultiPage1.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  controls_.Put(MultiPage1, 0, 0, 2520, 1440);
  // The tabs' captions are no children of the page control's.
  for (Gtk::Widget* page : {&Page1, &Page2}) FitToPlace(*MultiPage1.get_tab_label(*page));
  SetTabOrder(controls_, {&MultiPage1});
  controls_.show_all();
}

void Form11::BuildPages() {
  Page1.Put(CommandButton1, 240, 240, 2040, 600);
  MultiPage1.append_page(Page1, "Web Site");

  TextBox1.set_visibility(false);
  TextBox1.set_invisible_char('*');
  TextBox1.get_accessible()->set_name("Password");
  Page2.Put(TextBox1, 120, 120, 2160, 315);
  Page2.Put(CommandButton2, 240, 480, 1920, 480);
  Page2.set_focus_chain({&TextBox1, &CommandButton2});
  MultiPage1.append_page(Page2, "Sign In");

  MultiPage1.set_current_page(0);
  SetDefaultButton(CommandButton2);
  // Sign In is Enter's button on its own page only.
  unset_default();
}

void Form11::CommandButton1_Click() {
  hide();
  if (MainWindow* browser = MainWindowOf(services_.windows)) browser->Navigate(services_.settings.urls.MakerSite);
}

void Form11::CommandButton2_Click() {
  // Compared as typed: case-sensitive, nothing trimmed.
  if (services_.settings.sign_in.Verify(TextBox1.get_text().raw())) {
    hide();
    if (MainWindow* browser = MainWindowOf(services_.windows))
      browser->Navigate(services_.settings.urls.MakerSignInPage);
    return;
  }
  services_.boxes.MsgBox(RefusalText(), MsgIcon::Warning, kAppTitle, this);
  TextBox1.set_text("");
}

std::string Form11::RefusalText() {
  const std::string& problem = services_.settings.sign_in.problem();
  if (problem.empty() || told_why_none_accepted_) return "Invalid Password!";
  told_why_none_accepted_ = true;
  return "The stored sign-in password cannot be read, so no password is accepted:\n\n" + problem +
         "\n\nStore a new one with veloxa --set-sign-in-password.";
}

// Enter clicks Sign In only while its page is shown; Form makes it the
// default again when it is shown.
void Form11::MultiPage1_Change(Gtk::Widget* page, guint) {
  if (page != &Page2) unset_default();
}

}  // namespace veloxa
