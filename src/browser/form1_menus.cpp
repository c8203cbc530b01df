#include "browser/form1.h"


#include <initializer_list>

namespace veloxa {

namespace {
void Fill(Gtk::MenuItem& heading, Gtk::Menu& menu, std::initializer_list<Gtk::MenuItem*> items) {
  for (Gtk::MenuItem* item : items) menu.append(*item);
  heading.set_submenu(menu);
}

// The Links items that carry a site's domain name as their caption.
std::string DomainOf(const std::string& address) {
  std::string rest = address;
  if (auto scheme = rest.find("://"); scheme != std::string::npos) rest.erase(0, scheme + 3);
  if (auto end = rest.find_first_of("/?#"); end != std::string::npos) rest.erase(end);
  return rest;
}
}  // namespace

void Form1::build_menus() {
  accelerators_ = Gtk::AccelGroup::create();
  add_accel_group(accelerators_);

  Fill(mnuFile, file_menu_, {&mnuFIleNotepad, &mnuFilebar1, &mnuFileGoURL, &mnuFilePrint, &mnuFileExit});
  mnuFilePrint.add_accelerator("activate", accelerators_, GDK_KEY_p, Gdk::CONTROL_MASK,
                               Gtk::ACCEL_VISIBLE);
  Fill(mnuActions, actions_menu_,
       {&mnuActionsBack, &mnuActionsForward, &mnuActionsStop, &mnuActionsRefresh, &mnuActionsHome});
  Fill(mnuSearch, search_menu_,
       {&mnuSearchAltavista, &mnuSearchNetfind, &mnuSearchWebCrawler, &mnuSearchYahoo});
  Fill(mnuPrefTool, toolbars_menu_, {&mnuPrefToolStand});
  Fill(mnuPrefHide, hide_menu_, {&mnuPrefHideAdd, &mnuPrefHideTool, &mnuPrefHideStat});
  Fill(mnuPrefShow, show_menu_, {&mnuPrefShowAdd, &mnuPrefShowTool, &mnuPrefShowStat});
  Fill(mnuPreferences, preferences_menu_,
       {&mnuPrefTool, &mnuPrefHide, &mnuPrefShow, &mnuPrefFullS, &mnuPrefBar, &mnuPrefInternet});
  Fill(mnuHelp, help_menu_, {&mnuHelpUsing, &mnuHelpBar1, &mnuHelpAbout});

  const SiteUrls& urls = services_.settings.urls;
  mnuLinksMicro.set_label(DomainOf(urls.MicrosoftSite));
  mnuLinksWin.set_label(DomainOf(urls.WinfilesSite));
  mnuLinksDown.set_label(DomainOf(urls.DownloadSite));
  Fill(mnuLinks, links_menu_,
       {&mnuLinksCorvane, &mnuLinksMicro, &mnuLinksBrightfen, &mnuLinksWin, &mnuLinksDown});

  for (Gtk::MenuItem* heading : {&mnuFile, &mnuActions, &mnuSearch, &mnuPreferences, &mnuHelp, &mnuLinks})
    menu_bar.append(*heading);

  mnuPrefShowAdd.set_sensitive(false);
  mnuPrefShowTool.set_sensitive(false);
  mnuPrefShowStat.set_sensitive(false);
  // The Links menu never shows in the menu bar; it is the Go button's pop-up.
  mnuLinks.set_no_show_all(true);
  menu_bar.show_all();
  links_menu_.show_all();
}

}  // namespace veloxa
