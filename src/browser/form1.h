#pragma once
// The browser's main window: seven toolbar buttons with the address box, the
// web view, a status bar with a progress bar, five menus and the hidden
// Links pop-up, two timers, and two invisible labels holding the home page
// and the last address. form1.cpp builds the layout, form1_menus.cpp the
// menus, form1_load.cpp start-up and exit, form1_commands.cpp what the
// buttons, menus and web view events do, form1_tick.cpp the timers and
// form1_layouts.cpp the Preferences menu's bar and full-screen layouts.
#include "app/window_registry.h"
#include "platform/ax_button.h"
#include "platform/check_menu_item.h"
#include "platform/clock.h"
#include "platform/keystrokes.h"
#include "platform/message_box.h"
#include "platform/progress_bar.h"
#include "platform/status_bar.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/web_view.h"
#include "settings/settings.h"

#include <gtkmm/accelgroup.h>
#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separatormenuitem.h>

#include <filesystem>

namespace veloxa {

struct Form1Services {
  WebView& web;
  Clock& clock;
  MessageBoxes& boxes;
  Keystrokes& keys;
  WindowRegistry& windows;
  const Settings& settings;
};

class Form1 : public VbWindow {
 public:
  static constexpr const char* kName = "Form1";
  explicit Form1(Form1Services services);
  // The web view outlives the window; it is handed back unparented.
  ~Form1() override;

  void Form_Load() override;
  void Form_Unload() override;

  // Controls, named as the program names them.
  AxButton Command2{"Back", "Go Back"};
  AxButton Command3{"Forward", "Go Forward"};
  AxButton Command4{"Stop", "Stop Loading"};
  AxButton Command5{"Refresh", "Refresh the current page"};
  AxButton Command6{"Home", "Go Home"};
  Gtk::ComboBoxText Combo1{true};
  AxButton Command1{"Go!", "Go URL!", AxButton::Style::Push, true};
  AxButton Toggle1{"Reload", "Reload Lock", AxButton::Style::TwoState};
  WebView& WebBrowser1;
  StatusBar StatusBar1{{4000, 1440, 1440, 2500}, 255};
  VbProgressBar ProgressBar1{0, 100};
  Timer Timer1;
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
  VbCheckMenuItem mnuPrefToolStand{"_Standard"};
  Gtk::MenuItem mnuPrefHide{"_Hide", true};
  Gtk::MenuItem mnuPrefHideAdd{"_Address Bar", true};
  Gtk::MenuItem mnuPrefHideTool{"_Toolbar", true};
  Gtk::MenuItem mnuPrefHideStat{"_Status Bar", true};
  Gtk::MenuItem mnuPrefShow{"_Show", true};
  Gtk::MenuItem mnuPrefShowAdd{"_Address Bar", true};
  Gtk::MenuItem mnuPrefShowTool{"_Toolbar", true};
  Gtk::MenuItem mnuPrefShowStat{"_Status Bar", true};
  VbCheckMenuItem mnuPrefFullS{"_Full Screen"};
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

  WindowRegistry& windows() { return services_.windows; }
  const Settings& settings() const { return services_.settings; }

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  void on_show() override;

 private:
  void build_layout();
  void build_menus();
  void place_buttons();
  void set_tab_order();

  void connect_commands();
  void connect_layouts();

  void Command1_Click();
  void Command1_DropDownClick();
  void Combo1_Click();
  void Toggle1_Click();
  void mnuFilePrint_Click();
  void mnuFileExit_Click();
  void mnuHelpUsing_Click();
  void WebBrowser1_StatusTextChange(const std::string& text);
  void WebBrowser1_ProgressChange(std::int32_t progress, std::int32_t full_scale);
  void WebBrowser1_DocumentComplete();
  void Navigate(const std::string& address) { WebBrowser1.Navigate(address); }

  void Timer1_Timer();
  void Timer2_Timer() { WebBrowser1.Refresh(); }
  void sync_bar_items();

  void mnuPrefFullS_Click();
  void mnuPrefToolStand_Click();
  void show_toolbar(bool visible);

  Form1Services services_;
  // Read five times a second: mapped once.
  const std::filesystem::path home_page_file_;
  Gtk::Box frame_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Overlay client_;
  TwipFixed controls_;
  Glib::RefPtr<Gtk::AccelGroup> accelerators_;
  Gtk::Menu file_menu_, actions_menu_, search_menu_, preferences_menu_, toolbars_menu_,
      hide_menu_, show_menu_, help_menu_, links_menu_;
};

}  // namespace veloxa
