// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser's main window: seven toolbar buttons with the address box, the
// web view, a status bar with a progress bar, five menus and the hidden
// Links pop-up, two timers, and two invisible labels holding the home page
// and the last address.
//
// form1.cpp builds it: layout, menus, tab order, and every handler's
// connection. The handlers live in files named for what the user does:
//   form1_start_close.cpp  starting the program and closing the window
//   form1_navigate.cpp     Go!, the address box, Back to Home, Search, Links
//   form1_menus.cpp        File, Help and Internet Options
//   form1_bars.cpp         Preferences: hiding and showing bars, full screen
//   form1_page_events.cpp  what the web view reports: status, progress, loads,
//                          errors
//   form1_tick.cpp         what follows its cause: keywords, caption, home page,
//                          the Preferences items, the clock; the reload lock
//   form1_side_windows.cpp what the other windows ask of it (MainWindow)
//   form1_keys.cpp         the keys every browser has, the mouse's back and
//                          forward buttons, finding in the page, and zoom
#include "browser/address_history.h"
#include "browser/main_window.h"
#include "browser/state_files.h"
#include "controls/check_menu_item.h"
#include "controls/drop_down_list.h"
#include "controls/message_box.h"
#include "controls/progress_bar.h"
#include "controls/status_bar.h"
#include "controls/toolbar_button.h"
#include "controls/twips.h"
#include "core/clock.h"
#include "core/file_change_watch.h"
#include "core/timer.h"
#include "registry/window_registry.h"
#include "settings/settings.h"
#include "web/find_bar.h"
#include "web/web_view.h"
#include "x11/keystrokes.h"

#include <gtkmm/accelgroup.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separatormenuitem.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veloxa {

struct Form1Services {
  WebView& web;
  Clock& clock;
  MessageBoxes& boxes;
  Keystrokes& keys;
  WindowRegistry& windows;
  const Settings& settings;
  // Opened at start instead of the last address.
  std::optional<std::string> start_address = std::nullopt;
};

class Form1 : public Form, public MainWindow {
 public:
  explicit Form1(Form1Services services);
  // The web view outlives the window; it is handed back unparented.
  ~Form1() override;

  void Form_Load() override;
  void Form_Unload() override;
  // The closing's record: the page shown is the next start's address.
  void SaveLastAddress();
  // Asks whether to cancel the downloads running, and cancels them on Yes;
  // false when the user wants them kept.
  bool CancelRunningDownloads();

  // Controls, named as the program names them.
  ToolbarButton Command2{"Back", "Go Back"};
  ToolbarButton Command3{"Forward", "Go Forward"};
  ToolbarButton Command4{"Stop", "Stop Loading"};
  ToolbarButton Command5{"Refresh", "Refresh the current page"};
  ToolbarButton Command6{"Home", "Go Home"};
  Gtk::ComboBoxText Combo1{true};
  // Combo1's list: it lays out only the rows in view.
  DropDownList address_list{Combo1};
  ToolbarButton Command1{"Go!", "Go URL!", ToolbarButton::Style::Push, true};
  ToolbarButton Toggle1{"Reload", "Reload Lock", ToolbarButton::Style::TwoState};
  WebView& WebBrowser1;
  StatusBar StatusBar1{{4000, 1440, 1440, 2500}, 255};
  ProgressBar ProgressBar1{0, 100};
  Timer Timer2;
  Gtk::Label Label1{"Label1"};
  Gtk::Label Label4;

  Gtk::MenuBar menu_bar;
  Gtk::MenuItem mnuFile{"_File", true};
  Gtk::MenuItem mnuFIleNotepad{"_Notepad", true};
  Gtk::SeparatorMenuItem mnuFilebar1;
  Gtk::MenuItem mnuFileGoURL{"_Go URL", true};
  Gtk::MenuItem mnuFilePrint{"_Print", true};
  Gtk::MenuItem mnuFileExit{"E_xit", true};
  Gtk::MenuItem mnuActions{"_Actions", true};
  Gtk::MenuItem mnuActionsBack{"_Back", true};
  Gtk::MenuItem mnuActionsForward{"_Forward", true};
  Gtk::MenuItem mnuActionsStop{"_Stop", true};
  Gtk::MenuItem mnuActionsRefresh{"_Refresh", true};
  Gtk::MenuItem mnuActionsHome{"_Home", true};
  Gtk::MenuItem mnuSearch{"_Search", true};
  Gtk::MenuItem mnuSearchAltavista{"_Altavista", true};
  Gtk::MenuItem mnuSearchNetfind{"AOL _Netfind", true};
  Gtk::MenuItem mnuSearchWebCrawler{"_WebCrawler", true};
  Gtk::MenuItem mnuSearchYahoo{"_Yahoo!", true};
  Gtk::MenuItem mnuPreferences{"_Preferences", true};
  Gtk::MenuItem mnuPrefTool{"_Toolbars", true};
  CheckMenuItem mnuPrefToolStand{"_Standard"};
  Gtk::MenuItem mnuPrefHide{"_Hide", true};
  Gtk::MenuItem mnuPrefHideAdd{"_Address Bar", true};
  Gtk::MenuItem mnuPrefHideTool{"_Toolbar", true};
  Gtk::MenuItem mnuPrefHideStat{"_Status Bar", true};
  Gtk::MenuItem mnuPrefShow{"_Show", true};
  Gtk::MenuItem mnuPrefShowAdd{"_Address Bar", true};
  Gtk::MenuItem mnuPrefShowTool{"_Toolbar", true};
  Gtk::MenuItem mnuPrefShowStat{"_Status Bar", true};
  CheckMenuItem mnuPrefFullS{"_Full Screen"};
  Gtk::SeparatorMenuItem mnuPrefBar;
  Gtk::MenuItem mnuPrefInternet{"Internet Options", false};
  Gtk::MenuItem mnuHelp{"_Help", true};
  Gtk::MenuItem mnuHelpUsing{"_Using Veloxa", true};
  Gtk::SeparatorMenuItem mnuHelpBar1;
  Gtk::MenuItem mnuHelpAbout{"_About...", true};
  Gtk::MenuItem mnuLinks{"Links", false};
  Gtk::MenuItem mnuLinksCorvane{"Corvane Website", false};
  Gtk::MenuItem mnuLinksMicro;
  Gtk::MenuItem mnuLinksBrightfen{"Brightfen", false};
  Gtk::MenuItem mnuLinksWin;
  Gtk::MenuItem mnuLinksDown;

  // Navigates the web view, as every window that opens a page does; an
  // address longer than the longest the program keeps opens nothing.
  void Navigate(const std::string& address) override;
  std::string LocationURL() const override;
  void SetAddressText(const std::string& text) override;
  void ClearAddressList() override;
  void SetReloadInterval(int milliseconds) override;
  void Stop() override;
  void Raise() override;

  WindowRegistry& windows() { return services_.windows; }
  const Settings& settings() const { return services_.settings; }

 protected:
  bool on_delete_event(GdkEventAny* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  void on_show() override;

 private:
  void BuildLayout();
  void BuildMenus();
  void PlaceButtons();
  void ConnectHandlers();
  void PrintPage();

  // The keys every browser has, the mouse's back and forward buttons, and
  // Ctrl with the wheel.
  bool BrowserKey(GdkEventKey* event);
  bool StopKey(GdkEventKey* event);
  bool BackForwardButton(GdkEventButton* event);
  bool WebBrowser1_Scroll(GdkEventScroll* event);
  void SelectAddress();
  void CloseWindow();
  void OpenFind();
  void FindNextMatch();
  void FindPreviousMatch();
  bool PlaceFindBar(Gtk::Widget* child, Gdk::Rectangle& place);
  void ZoomIn();
  void ZoomOut();
  void ZoomToDefault();
  void ZoomWheel(double steps);
  void SetZoomPercent(int percent);
  void ShowStatusText();

  // Navigating.
  void Command1_Click();
  void Command1_DropDownClick();
  void Combo1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Toggle1_Click();
  void mnuFileGoURL_Click();
  void mnuActionsBack_Click();
  void mnuActionsForward_Click();
  void mnuActionsStop_Click();
  void mnuActionsRefresh_Click();
  void mnuActionsHome_Click();
  void mnuSearchAltavista_Click();
  void mnuSearchNetfind_Click();
  void mnuSearchWebCrawler_Click();
  void mnuSearchYahoo_Click();
  void mnuLinksCorvane_Click();
  void mnuLinksMicro_Click();
  void mnuLinksBrightfen_Click();
  void mnuLinksWin_Click();
  void mnuLinksDown_Click();

  // File, Help and Internet Options.
  void mnuFIleNotepad_Click();
  void mnuFilePrint_Click();
  void mnuFileExit_Click();
  void mnuPrefInternet_Click();
  void mnuHelpUsing_Click();
  void mnuHelpAbout_Click();

  // Bars and full screen.
  void mnuPrefToolStand_Click();
  void mnuPrefHideAdd_Click();
  void mnuPrefHideTool_Click();
  void mnuPrefHideStat_Click();
  void mnuPrefShowAdd_Click();
  void mnuPrefShowTool_Click();
  void mnuPrefShowStat_Click();
  void mnuPrefFullS_Click();
  void ShowToolbar(bool visible);

  // What the web view reports.
  void WebBrowser1_StatusTextChange(const std::string& text);
  void WebBrowser1_ProgressChange(std::int32_t progress, std::int32_t full_scale);
  void WebBrowser1_DocumentComplete();
  void WebBrowser1_TitleChange(const std::string& title);
  void WebBrowser1_Error(const std::string& message);
  void StatusBar1_PanelClick(int panel);

  // What follows its cause at once, and the reload lock.
  void Combo1_Change();
  void Location_Hide();
  void ShowLocation();
  void HomePage_Change();
  void ShowTime();
  void Timer2_Timer();
  void SyncBarItems();

  Form1Services services_;
  // The whole addresses behind Combo1's rows.
  AddressHistory history_{Combo1};
  const std::filesystem::path home_page_file_;
  // Read again whenever another program, or Internet Options, writes it.
  FileChangeWatch home_page_watch_;
  // The caption as last set: a page may set the same title again and again.
  std::string caption_;
  // Read on every change of the address text; the wrapper's lookup costs
  // more than the read.
  Gtk::Entry& address_entry_ = *Combo1.get_entry();
  // The location window whose hiding is watched while the address box
  // holds its keyword, and the call that shows it again.
  Form* watched_location_ = nullptr;
  sigc::connection location_hide_;
  Clock::Handle location_again_ = 0;
  // The second the clock panel shows, and its call at each second.
  std::time_t clock_second_ = -1;
  sigc::connection clock_seconds_;
  // What mirrors the bars; cut before the controls go, since a control
  // that goes is hidden.
  std::vector<sigc::connection> bar_watches_;
  // The key that chose File > Print by its shortcut, while it is still held.
  std::optional<guint16> print_key_;
  // The web view's last status text, shown again when the zoom's goes.
  std::string status_text_;
  Clock::Handle zoom_message_ = 0;
  // A wheel turned a fraction of a step with Ctrl held, as a touchpad does.
  double zoom_scroll_ = 0;
  FindBar find_bar_{WebBrowser1};
  Gtk::Overlay client_;
  TwipFixed controls_;
  Glib::RefPtr<Gtk::AccelGroup> accelerators_;
  Gtk::Menu file_menu_, actions_menu_, search_menu_, preferences_menu_, toolbars_menu_, hide_menu_, show_menu_,
      help_menu_, links_menu_;
};

}  // namespace veloxa
