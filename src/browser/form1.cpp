// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/form1.h"

#include "browser/state_files.h"
#include "core/drive_c.h"

#include <gtkmm/entry.h>

#include <initializer_list>

namespace veloxa {

namespace {
constexpr const char* kToolbarFont = "Comic Sans MS";
constexpr double kToolbarPoints = 8.25;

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

Form1::Form1(Form1Services services)
    : WebBrowser1(services.web),
      Timer2(services.clock, 0),
      services_(services),
      home_page_file_(MapDriveC(kHomePageFile)),
      home_page_watch_(home_page_file_, sigc::mem_fun(*this, &Form1::HomePage_Change)) {
  WebBrowser1_TitleChange(WebBrowser1.LocationName());
  // The design place and size apply when the user restores the window.
  SetClientArea(client_, {TwipsToPixels(1395), TwipsToPixels(1170), TwipsToPixels(9480), TwipsToPixels(6510)},
                &menu_bar);
  maximize();
  // Pages open at the user's zoom.
  WebBrowser1.SetZoom(services_.settings.zoom_percent / 100.0);
  BuildLayout();
  BuildMenus();
  SetTabOrder(controls_, {&WebBrowser1.widget(), &Combo1, &Command2, &Command3, &Command4, &Command5, &Command1,
                          &Toggle1, &Command6});
  ConnectHandlers();
}

Form1::~Form1() {
  for (sigc::connection& watch : bar_watches_) watch.disconnect();
  location_hide_.disconnect();
  services_.clock.Cancel(location_again_);
  clock_seconds_.disconnect();
  services_.clock.Cancel(zoom_message_);
  controls_.remove(WebBrowser1.widget());
}

void Form1::BuildLayout() {
  client_.add(controls_);

  PlaceButtons();
  controls_.Put(Combo1, 4440, 0, 5535, 315);
  Combo1.get_entry()->set_text("http://");
  Combo1.get_accessible()->set_name("Address");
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
  ProgressBar1.FillHeight(TwipsToPixels(225));
  client_.add_overlay(ProgressBar1);
  // Laid over the page's top edge while it is open; it moves nothing.
  client_.add_overlay(find_bar_);

  // Label1 and Label4 hold the stored addresses and are never shown.
  Label1.set_no_show_all(true);
  Label4.set_no_show_all(true);
  client_.show_all();
}

void Form1::BuildMenus() {
  accelerators_ = Gtk::AccelGroup::create();
  add_accel_group(accelerators_);

  Fill(mnuFile, file_menu_, {&mnuFIleNotepad, &mnuFilebar1, &mnuFileGoURL, &mnuFilePrint, &mnuFileExit});
  mnuFilePrint.add_accelerator("activate", accelerators_, GDK_KEY_p, Gdk::CONTROL_MASK, Gtk::ACCEL_VISIBLE);
  Fill(mnuActions, actions_menu_,
       {&mnuActionsBack, &mnuActionsForward, &mnuActionsStop, &mnuActionsRefresh, &mnuActionsHome});
  Fill(mnuSearch, search_menu_, {&mnuSearchAltavista, &mnuSearchNetfind, &mnuSearchWebCrawler, &mnuSearchYahoo});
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
  Fill(mnuLinks, links_menu_, {&mnuLinksCorvane, &mnuLinksMicro, &mnuLinksBrightfen, &mnuLinksWin, &mnuLinksDown});

  for (Gtk::MenuItem* heading : {&mnuFile, &mnuActions, &mnuSearch, &mnuPreferences, &mnuHelp, &mnuLinks})
    menu_bar.append(*heading);

  // The Links menu never shows in the menu bar; it is the Go button's pop-up.
  mnuLinks.set_no_show_all(true);
  menu_bar.show_all();
  links_menu_.show_all();
}

void Form1::PlaceButtons() {
  struct Place {
    ToolbarButton& button;
    int left, width;
  };
  for (Place place :
       {Place{Command2, 120, 735}, Place{Command3, 960, 735}, Place{Command4, 1800, 735}, Place{Command5, 2640, 735},
        Place{Command6, 3480, 735}, Place{Command1, 10080, 735}, Place{Toggle1, 10920, 855}}) {
    place.button.SetFont(kToolbarFont, kToolbarPoints, true);
    place.button.SetForeColor(kColorWindowText);
    controls_.Put(place.button, place.left, 0, place.width, 375);
  }
  Command2.SetMaskColor(kColorHighlight);
  Command2.SetShowFlatGrey(true);

  SetDefaultButton(Command1.face());
}

void Form1::ConnectHandlers() {
  auto click = [this](Gtk::MenuItem& item, void (Form1::*handler)()) {
    item.signal_activate().connect(sigc::mem_fun(*this, handler));
  };
  Command1.signal_click.connect(sigc::mem_fun(*this, &Form1::Command1_Click));
  Command1.signal_dropdown_click.connect(sigc::mem_fun(*this, &Form1::Command1_DropDownClick));
  Combo1.signal_changed().connect(sigc::mem_fun(*this, &Form1::Combo1_Click));
  Command2.signal_click.connect(sigc::mem_fun(*this, &Form1::Command2_Click));
  Command3.signal_click.connect(sigc::mem_fun(*this, &Form1::Command3_Click));
  Command4.signal_click.connect(sigc::mem_fun(*this, &Form1::Command4_Click));
  Command5.signal_click.connect(sigc::mem_fun(*this, &Form1::Command5_Click));
  Command6.signal_click.connect(sigc::mem_fun(*this, &Form1::Command6_Click));
  Toggle1.signal_click.connect(sigc::mem_fun(*this, &Form1::Toggle1_Click));
  StatusBar1.signal_panel_click.connect(sigc::mem_fun(*this, &Form1::StatusBar1_PanelClick));

  click(mnuFIleNotepad, &Form1::mnuFIleNotepad_Click);
  click(mnuFileGoURL, &Form1::mnuFileGoURL_Click);
  click(mnuFilePrint, &Form1::mnuFilePrint_Click);
  click(mnuFileExit, &Form1::mnuFileExit_Click);
  click(mnuActionsBack, &Form1::mnuActionsBack_Click);
  click(mnuActionsForward, &Form1::mnuActionsForward_Click);
  click(mnuActionsStop, &Form1::mnuActionsStop_Click);
  click(mnuActionsRefresh, &Form1::mnuActionsRefresh_Click);
  click(mnuActionsHome, &Form1::mnuActionsHome_Click);
  click(mnuSearchAltavista, &Form1::mnuSearchAltavista_Click);
  click(mnuSearchNetfind, &Form1::mnuSearchNetfind_Click);
  click(mnuSearchWebCrawler, &Form1::mnuSearchWebCrawler_Click);
  click(mnuSearchYahoo, &Form1::mnuSearchYahoo_Click);
  mnuPrefToolStand.signal_click.connect(sigc::mem_fun(*this, &Form1::mnuPrefToolStand_Click));
  click(mnuPrefHideAdd, &Form1::mnuPrefHideAdd_Click);
  click(mnuPrefHideTool, &Form1::mnuPrefHideTool_Click);
  click(mnuPrefHideStat, &Form1::mnuPrefHideStat_Click);
  click(mnuPrefShowAdd, &Form1::mnuPrefShowAdd_Click);
  click(mnuPrefShowTool, &Form1::mnuPrefShowTool_Click);
  click(mnuPrefShowStat, &Form1::mnuPrefShowStat_Click);
  mnuPrefFullS.signal_click.connect(sigc::mem_fun(*this, &Form1::mnuPrefFullS_Click));
  click(mnuPrefInternet, &Form1::mnuPrefInternet_Click);
  click(mnuHelpUsing, &Form1::mnuHelpUsing_Click);
  click(mnuHelpAbout, &Form1::mnuHelpAbout_Click);
  click(mnuLinksCorvane, &Form1::mnuLinksCorvane_Click);
  click(mnuLinksMicro, &Form1::mnuLinksMicro_Click);
  click(mnuLinksBrightfen, &Form1::mnuLinksBrightfen_Click);
  click(mnuLinksWin, &Form1::mnuLinksWin_Click);
  click(mnuLinksDown, &Form1::mnuLinksDown_Click);

  WebBrowser1.signal_status_text_change.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_StatusTextChange));
  WebBrowser1.signal_progress_change.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_ProgressChange));
  WebBrowser1.signal_document_complete.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_DocumentComplete));
  WebBrowser1.signal_title_change.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_TitleChange));
  WebBrowser1.signal_error.connect(sigc::mem_fun(*this, &Form1::WebBrowser1_Error));
  address_entry_.signal_changed().connect(sigc::mem_fun(*this, &Form1::Combo1_Change));
  Timer2.signal_timer.connect(sigc::mem_fun(*this, &Form1::Timer2_Timer));
  client_.signal_get_child_position().connect(sigc::mem_fun(*this, &Form1::PlaceFindBar), false);
  // Before the engine, which has no use for them: the page gets none.
  WebBrowser1.widget().signal_button_press_event().connect(sigc::mem_fun(*this, &Form1::BackForwardButton), false);
  WebBrowser1.widget().signal_button_release_event().connect(sigc::mem_fun(*this, &Form1::BackForwardButton), false);
  WebBrowser1.widget().signal_scroll_event().connect(sigc::mem_fun(*this, &Form1::WebBrowser1_Scroll), false);

  // The Preferences items mirror the bars' visibility and the full-screen
  // mark, whoever changes them.
  for (Gtk::Widget* bar : {static_cast<Gtk::Widget*>(&Command2), static_cast<Gtk::Widget*>(&Combo1),
                           static_cast<Gtk::Widget*>(&Command1), static_cast<Gtk::Widget*>(&StatusBar1)})
    bar_watches_.push_back(
        bar->property_visible().signal_changed().connect(sigc::mem_fun(*this, &Form1::SyncBarItems)));
  bar_watches_.push_back(
      mnuPrefFullS.property_active().signal_changed().connect(sigc::mem_fun(*this, &Form1::SyncBarItems)));
  SyncBarItems();
}

// The clock starts with the window, on the second.
void Form1::on_show() {
  Form::on_show();
  if (clock_seconds_.connected()) return;
  ShowTime();
  clock_seconds_ = services_.clock.CallEachSecond([this] { ShowTime(); });
}

bool Form1::on_key_press_event(GdkEventKey* event) {
  // The browser's keys are the window's wherever the focus is: neither the
  // page nor the address box gets them.
  if (BrowserKey(event)) return true;
  // The focused web view sees a key before the window's accelerators, so
  // Ctrl+P typed into the page prints once and never comes back as File >
  // Print.
  Gtk::Widget* focus = get_focus();
  if (focus && (focus == &WebBrowser1.widget() || focus->is_ancestor(WebBrowser1.widget()))) {
    if (gtk_window_propagate_key_event(gobj(), event)) return true;
    if (gtk_window_activate_key(gobj(), event)) return true;
    return StopKey(event);
  }
  return Form::on_key_press_event(event) || StopKey(event);
}

bool Form1::on_button_press_event(GdkEventButton* event) {
  return BackForwardButton(event) || Form::on_button_press_event(event);
}

bool Form1::on_button_release_event(GdkEventButton* event) {
  return BackForwardButton(event) || Form::on_button_release_event(event);
}

bool Form1::on_key_release_event(GdkEventKey* event) {
  const bool handled = Form::on_key_release_event(event);
  if (print_key_ && *print_key_ == event->hardware_keycode) {
    print_key_.reset();
    PrintPage();
  }
  return handled;
}

}  // namespace veloxa
