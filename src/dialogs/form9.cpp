// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/form9.h"

#include "browser/main_window.h"

namespace veloxa {

namespace {
// "Item Number:" fits its place in a narrow face only.
constexpr const char* kFontFamily = "Liberation Sans Narrow";
constexpr double kFontPoints = 8;
}  // namespace

Form9::Form9(Form9Services services) : services_(services) {
  set_title("Ebay Item Viewer");
  SetBorder(Border::FixedToolWindow);
  set_skip_taskbar_hint(true);
  SetClientArea(controls_, {TwipsToPixels(1275), TwipsToPixels(1680), TwipsToPixels(3285), TwipsToPixels(570)});
  BuildLayout();
  Command1.signal_clicked().connect(sigc::mem_fun(*this, &Form9::Command1_Click));
}

void Form9::BuildLayout() {
  controls_.SetFont(kFontFamily, kFontPoints);
  controls_.Put(Command1, 2160, 120, 1095, 375);
  Text1.get_accessible()->set_name("Item Number:");
  controls_.Put(Text1, 120, 240, 1815, 285);
  Label1.set_xalign(0.0f);
  Label1.set_yalign(0.0f);
  controls_.Put(Label1, 120, 0, 945, 195);
  SetDefaultButton(Command1);
  // Label1 comes first but takes no focus: the focus starts in Text1.
  SetTabOrder(controls_, {&Label1, &Text1, &Command1});
  controls_.show_all();
}

void Form9::Form_Load() { services_.keys.MakeTopmost(*this); }

void Form9::Command1_Click() {
  hide();
  // The item number goes after "item=" exactly as typed.
  const std::string address = services_.settings.urls.AuctionItemPage + Text1.get_text().raw();
  if (MainWindow* browser = MainWindowOf(services_.windows)) browser->Navigate(address);
}

}  // namespace veloxa
