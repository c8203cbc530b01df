#include "browser/form1.h"

#include "browser/module2.h"

#include <gtkmm/entry.h>

#include <array>
#include <string_view>

namespace veloxa {

namespace {
struct Keyword {
  std::string_view text;
  const char* window;
};

// Tested in this order against the whole address text, exactly and case-
// sensitively; the first match wins.
constexpr std::array<Keyword, 8> kGoKeywords{{
    {"Options", "Form6"},
    {"options", "Form6"},
    {"winop", "Form10"},
    {"Corvane", "Form11"},
    {"Utilities", "Form13"},
    {"utilities", "Form13"},
    {"Trail", "Form15"},
    {"trail", "Form15"},
}};

constexpr const char* kUsingText =
    "There's nothing to it.  Just type the Internet Address in the text box, and hit go!";

void OnClick(Gtk::MenuItem& item, std::function<void()> action) {
  item.signal_activate().connect(std::move(action));
}
}  // namespace

void Form1::connect_commands() {
  Command1.signal_click.connect(sigc::mem_fun(*this, &Form1::Command1_Click));
  Command1.signal_dropdown_click.connect(sigc::mem_fun(*this, &Form1::Command1_DropDownClick));
  Combo1.signal_changed().connect(sigc::mem_fun(*this, &Form1::Combo1_Click));
  Toggle1.signal_click.connect(sigc::mem_fun(*this, &Form1::Toggle1_Click));

  auto back = [this] { WebBrowser1.GoBack(); };
  auto forward = [this] { WebBrowser1.GoForward(); };
  auto stop = [this] { WebBrowser1.Stop(); };
  auto refresh = [this] { WebBrowser1.Refresh(); };
  auto home = [this] { GoHome(*this); };
  Command2.signal_click.connect(back);
  Command3.signal_click.connect(forward);
  Command4.signal_click.connect(stop);
  Command5.signal_click.connect(refresh);
  Command6.signal_click.connect(home);
  OnClick(mnuActionsBack, back);
  OnClick(mnuActionsForward, forward);
  OnClick(mnuActionsStop, stop);
  OnClick(mnuActionsRefresh, refresh);
  OnClick(mnuActionsHome, home);

  OnClick(mnuFIleNotepad, [this] { windows().show("form14"); });
  OnClick(mnuFileGoURL, [this] { Navigate(Combo1.get_entry()->get_text()); });
  OnClick(mnuFilePrint, [this] { mnuFilePrint_Click(); });
  OnClick(mnuFileExit, [this] { mnuFileExit_Click(); });

  const SiteUrls& urls = settings().urls;
  OnClick(mnuSearchAltavista, [this, &urls] { Navigate(urls.AltavistaSearch); });
  OnClick(mnuSearchNetfind, [this, &urls] { Navigate(urls.NetfindSearch); });
  OnClick(mnuSearchWebCrawler, [this, &urls] { Navigate(urls.WebCrawlerSearch); });
  OnClick(mnuSearchYahoo, [this, &urls] { Navigate(urls.YahooSearch); });
  OnClick(mnuLinksCorvane, [this, &urls] { Navigate(urls.MakerSite); });
  OnClick(mnuLinksMicro, [this, &urls] { Navigate(urls.MicrosoftSite); });
  OnClick(mnuLinksBrightfen, [this, &urls] { Navigate(urls.BrightfenSite); });
  OnClick(mnuLinksWin, [this, &urls] { Navigate(urls.WinfilesSite); });
  OnClick(mnuLinksDown, [this, &urls] { Navigate(urls.DownloadSite); });

  OnClick(mnuPrefInternet, [this] { windows().show("Form4"); });
  OnClick(mnuHelpUsing, [this] { mnuHelpUsing_Click(); });
  OnClick(mnuHelpAbout, [this] { windows().show("Form2"); });

  WebBrowser1.StatusTextChange.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_StatusTextChange));
  WebBrowser1.ProgressChange.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_ProgressChange));
  WebBrowser1.DocumentComplete.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_DocumentComplete));
  Timer1.signal_timer.connect(sigc::mem_fun(*this, &Form1::Timer1_Timer));
  Timer2.signal_timer.connect(sigc::mem_fun(*this, &Form1::Timer2_Timer));
}

void Form1::Command1_Click() {
  const std::string text = Combo1.get_entry()->get_text();
  for (const Keyword& keyword : kGoKeywords) {
    if (text == keyword.text) {
      windows().show(keyword.window);
      return;
    }
  }
  Navigate(text);
}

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
  Navigate(Combo1.get_entry()->get_text());
}

void Form1::Toggle1_Click() { WebBrowser1.SetFocus(); }

void Form1::mnuFilePrint_Click() {
  // The focused web view takes Ctrl+P as its own print command.
  WebBrowser1.SetFocus();
  Status sent = services_.keys.SendKeyString("^p");
  if (!sent) services_.boxes.MsgBox(sent.error(), MsgIcon::Warning, kAppTitle, this);
}

void Form1::mnuFileExit_Click() { windows().end_program(); }

void Form1::mnuHelpUsing_Click() { services_.boxes.MsgBox(kUsingText, MsgIcon::None, "Help", this); }

void Form1::WebBrowser1_StatusTextChange(const std::string& text) { StatusBar1.SetPanelText(1, text); }

void Form1::WebBrowser1_ProgressChange(std::int32_t progress, std::int32_t full_scale) {
  // Each assignment the bar refuses is skipped on its own.
  ProgressBar1.SetMax(full_scale);
  ProgressBar1.SetValue(progress);
}

void Form1::WebBrowser1_DocumentComplete() { Combo1.append(WebBrowser1.LocationURL()); }

}  // namespace veloxa
