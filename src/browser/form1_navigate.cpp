// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"
#include "browser/module2.h"
#include "core/address.h"
#include "dialogs/form11.h"
#include "online/form6.h"
#include "tools/form10.h"
#include "tools/form13.h"
#include "tools/form15.h"

#include <gtkmm/entry.h>

#include <string_view>

namespace veloxa {

namespace {
struct Keyword {
  std::string_view text;
  WindowKey (*window)();
};

// Tested in this order against the whole address text, exactly and case-
// sensitively; the first match wins.
constexpr Keyword kGoKeywords[] = {
    {"Options", &KeyOf<Form6>},  {"options", &KeyOf<Form6>},    {"winop", &KeyOf<Form10>},
    {"Corvane", &KeyOf<Form11>}, {"Utilities", &KeyOf<Form13>}, {"utilities", &KeyOf<Form13>},
    {"Trail", &KeyOf<Form15>},   {"trail", &KeyOf<Form15>},
};
}  // namespace

void Form1::Navigate(const std::string& address) {
  if (address.size() > kMaxAddressLength) return;
  WebBrowser1.Navigate(address);
}

// Go!: a keyword opens its window, anything else is an address.
void Form1::Command1_Click() {
  const std::string text = history_.AddressFor(Combo1.get_entry()->get_text());
  for (const Keyword& keyword : kGoKeywords) {
    if (text == keyword.text) {
      windows().Show(keyword.window());
      return;
    }
  }
  Navigate(text);
}

// The arrow beside Go! opens the Links menu.
void Form1::Command1_DropDownClick() {
  // The click that got here places the menu at the pointer; a click that
  // came from no pointer (assistive tools) opens it below the arrow.
  GdkEvent* click = gtk_get_current_event();
  if (click) {
    links_menu_.popup_at_pointer(click);
    gdk_event_free(click);
  } else {
    links_menu_.popup_at_widget(&Command1, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_EAST, nullptr);
  }
}

void Form1::Combo1_Click() {
  // Typing and text set by the program leave no entry picked: only a pick
  // from the list is a click.
  if (Combo1.get_active_row_number() < 0) return;
  // A row shows the beginning of a long address; the whole one is opened.
  const std::optional<std::string> picked = history_.Pick();
  // No entry stays picked, so picking the same one again is a click too.
  // The text stays as the pick left it.
  Combo1.set_active(-1);
  if (!picked) {
    services_.boxes.MsgBox("The address of this entry could not be read back from its temporary file.",
                           MsgIcon::Warning, kAppTitle, this);
    return;
  }
  Navigate(*picked);
}

void Form1::Command2_Click() { WebBrowser1.GoBack(); }
void Form1::Command3_Click() { WebBrowser1.GoForward(); }
// Stop ends the page's loading; a download goes on unless the user says to
// cancel it, since it may have run for long.
void Form1::Command4_Click() {
  WebBrowser1.Stop();
  CancelRunningDownloads();
}
void Form1::Command5_Click() { WebBrowser1.Refresh(); }
void Form1::Command6_Click() { GoHome(*this); }

// Pressed, the reload lock refreshes the page every period from now on;
// released, it stops. The click hands the keyboard back to the page.
void Form1::Toggle1_Click() {
  Timer2.SetEnabled(Toggle1.Value());
  WebBrowser1.SetFocus();
}

void Form1::mnuFileGoURL_Click() { Navigate(history_.AddressFor(Combo1.get_entry()->get_text())); }

void Form1::mnuActionsBack_Click() { Command2_Click(); }
void Form1::mnuActionsForward_Click() { Command3_Click(); }
void Form1::mnuActionsStop_Click() { Command4_Click(); }

bool Form1::CancelRunningDownloads() {
  const int running = WebBrowser1.RunningDownloads();
  if (running == 0) return true;
  const std::string question =
      running == 1 ? "A download is still running. Do you want to cancel it?"
                   : std::to_string(running) + " downloads are still running. Do you want to cancel them?";
  if (!services_.boxes.AskYesNo(question, MsgIcon::Warning, kAppTitle, this)) return false;
  WebBrowser1.CancelDownloads();
  return true;
}
void Form1::mnuActionsRefresh_Click() { Command5_Click(); }
void Form1::mnuActionsHome_Click() { Command6_Click(); }

void Form1::mnuSearchAltavista_Click() { Navigate(settings().urls.AltavistaSearch); }
void Form1::mnuSearchNetfind_Click() { Navigate(settings().urls.NetfindSearch); }
void Form1::mnuSearchWebCrawler_Click() { Navigate(settings().urls.WebCrawlerSearch); }
void Form1::mnuSearchYahoo_Click() { Navigate(settings().urls.YahooSearch); }

void Form1::mnuLinksCorvane_Click() { Navigate(settings().urls.MakerSite); }
void Form1::mnuLinksMicro_Click() { Navigate(settings().urls.MicrosoftSite); }
void Form1::mnuLinksBrightfen_Click() { Navigate(settings().urls.BrightfenSite); }
void Form1::mnuLinksWin_Click() { Navigate(settings().urls.WinfilesSite); }
void Form1::mnuLinksDown_Click() { Navigate(settings().urls.DownloadSite); }

}  // namespace veloxa
