// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it opens: captions, access keys, shortcuts, states,
// tab order, fonts and places.
#include "controls/twips.h"
#include "form1_fixture.h"
#include "support/layout_check.h"
#include "support/user_input.h"

#include <gdkmm/window.h>
#include <gtkmm/entry.h>

#include <vector>

namespace veloxa {
namespace {

struct MenuRow {
  const char* name;
  Gtk::MenuItem Form1::*item;
  const char* caption;
  guint access_key;  // 0: none
  bool enabled;
};

guint AccessKey(Gtk::MenuItem& item) {
  auto* label = dynamic_cast<Gtk::Label*>(item.get_child());
  return label ? label->get_mnemonic_keyval() : 0;
}

std::string Caption(Gtk::MenuItem& item) { return item.get_accessible()->get_name(); }

class Form1LayoutTest : public BrowserTest {};

TEST_F(Form1LayoutTest, MenuItemsCarryTheirCaptionsAccessKeysAndStates) {
  Form1& form = Start();
  const MenuRow rows[] = {
      {"mnuFile", &Form1::mnuFile, "File", GDK_KEY_f, true},
      {"mnuFIleNotepad", &Form1::mnuFIleNotepad, "Notepad", GDK_KEY_n, true},
      {"mnuFileGoURL", &Form1::mnuFileGoURL, "Go URL", GDK_KEY_g, true},
      {"mnuFilePrint", &Form1::mnuFilePrint, "Print", GDK_KEY_p, true},
      {"mnuFileExit", &Form1::mnuFileExit, "Exit", GDK_KEY_x, true},
      {"mnuActions", &Form1::mnuActions, "Actions", GDK_KEY_a, true},
      {"mnuActionsBack", &Form1::mnuActionsBack, "Back", GDK_KEY_b, true},
      {"mnuActionsForward", &Form1::mnuActionsForward, "Forward", GDK_KEY_f, true},
      {"mnuActionsStop", &Form1::mnuActionsStop, "Stop", GDK_KEY_s, true},
      {"mnuActionsRefresh", &Form1::mnuActionsRefresh, "Refresh", GDK_KEY_r, true},
      {"mnuActionsHome", &Form1::mnuActionsHome, "Home", GDK_KEY_h, true},
      {"mnuSearch", &Form1::mnuSearch, "Search", GDK_KEY_s, true},
      {"mnuSearchAltavista", &Form1::mnuSearchAltavista, "Altavista", GDK_KEY_a, true},
      {"mnuSearchNetfind", &Form1::mnuSearchNetfind, "AOL Netfind", GDK_KEY_n, true},
      {"mnuSearchWebCrawler", &Form1::mnuSearchWebCrawler, "WebCrawler", GDK_KEY_w, true},
      {"mnuSearchYahoo", &Form1::mnuSearchYahoo, "Yahoo!", GDK_KEY_y, true},
      {"mnuPreferences", &Form1::mnuPreferences, "Preferences", GDK_KEY_p, true},
      {"mnuPrefTool", &Form1::mnuPrefTool, "Toolbars", GDK_KEY_t, true},
      {"mnuPrefHide", &Form1::mnuPrefHide, "Hide", GDK_KEY_h, true},
      {"mnuPrefHideAdd", &Form1::mnuPrefHideAdd, "Address Bar", GDK_KEY_a, true},
      {"mnuPrefHideTool", &Form1::mnuPrefHideTool, "Toolbar", GDK_KEY_t, true},
      {"mnuPrefHideStat", &Form1::mnuPrefHideStat, "Status Bar", GDK_KEY_s, true},
      {"mnuPrefShow", &Form1::mnuPrefShow, "Show", GDK_KEY_s, true},
      {"mnuPrefShowAdd", &Form1::mnuPrefShowAdd, "Address Bar", GDK_KEY_a, false},
      {"mnuPrefShowTool", &Form1::mnuPrefShowTool, "Toolbar", GDK_KEY_t, false},
      {"mnuPrefShowStat", &Form1::mnuPrefShowStat, "Status Bar", GDK_KEY_s, false},
      {"mnuPrefInternet", &Form1::mnuPrefInternet, "Internet Options", 0, true},
      {"mnuHelp", &Form1::mnuHelp, "Help", GDK_KEY_h, true},
      {"mnuHelpUsing", &Form1::mnuHelpUsing, "Using Veloxa", GDK_KEY_u, true},
      {"mnuHelpAbout", &Form1::mnuHelpAbout, "About...", GDK_KEY_a, true},
      {"mnuLinksCorvane", &Form1::mnuLinksCorvane, "Corvane Website", 0, true},
      {"mnuLinksBrightfen", &Form1::mnuLinksBrightfen, "Brightfen", 0, true},
  };
  for (const MenuRow& row : rows) {
    SCOPED_TRACE(row.name);
    Gtk::MenuItem& item = form.*row.item;
    EXPECT_EQ(Caption(item), row.caption);
    EXPECT_EQ(AccessKey(item), row.access_key ? row.access_key : GDK_KEY_VoidSymbol);
    EXPECT_EQ(item.get_sensitive(), row.enabled);
  }
  EXPECT_EQ(Caption(form.mnuPrefToolStand), "Standard");
  EXPECT_EQ(Caption(form.mnuPrefFullS), "Full Screen");
  // Standard mirrors the Back button, shown from the start.
  EXPECT_TRUE(form.mnuPrefToolStand.Checked());
  EXPECT_FALSE(form.mnuPrefFullS.Checked());
}

TEST_F(Form1LayoutTest, LinksCarryTheDomainNamesOfTheirSites) {
  settings.urls.MicrosoftSite = "http://www.example.com/home/";
  settings.urls.WinfilesSite = "https://files.example.net";
  settings.urls.DownloadSite = "http://get.example.org/?x=1";
  Form1& form = Start();
  EXPECT_EQ(Caption(form.mnuLinksMicro), "www.example.com");
  EXPECT_EQ(Caption(form.mnuLinksWin), "files.example.net");
  EXPECT_EQ(Caption(form.mnuLinksDown), "get.example.org");
}

TEST_F(Form1LayoutTest, CtrlPIsTheShortcutOfPrint) {
  Form1& form = Start();
  form.Combo1.get_entry()->grab_focus();
  EXPECT_FALSE(gtk_accel_groups_activate(G_OBJECT(form.gobj()), GDK_KEY_x, GDK_CONTROL_MASK));
  EXPECT_TRUE(keys.sent.empty());
  EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(form.gobj()), GDK_KEY_p, GDK_CONTROL_MASK));
  EXPECT_EQ(keys.sent, std::vector<std::string>{"^p"});
}

TEST_F(Form1LayoutTest, MenuBarShowsFiveMenusAndNotLinks) {
  Form1& form = Start();
  std::vector<std::string> shown;
  for (Gtk::Widget* child : form.menu_bar.get_children())
    if (child->get_visible()) shown.push_back(child->get_accessible()->get_name());
  EXPECT_EQ(shown, (std::vector<std::string>{"File", "Actions", "Search", "Preferences", "Help"}));
  EXPECT_FALSE(form.mnuLinks.get_visible());
  ASSERT_NE(form.mnuLinks.get_submenu(), nullptr);
  EXPECT_EQ(form.mnuLinks.get_submenu()->get_children().size(), 5u);
}

TEST_F(Form1LayoutTest, WindowOpensWithItsInitialState) {
  Form1& form = Start();
  EXPECT_EQ(form.get_title(), "[Veloxa 5.0] - ");
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), "http://");
  EXPECT_EQ(form.Combo1.get_model()->children().size(), 0u);
  EXPECT_FALSE(form.Toggle1.Value());
  EXPECT_EQ(form.Label1.get_text(), "Label1");
  EXPECT_EQ(form.Label4.get_text(), "");
  EXPECT_FALSE(form.Label1.get_visible());
  EXPECT_FALSE(form.Label4.get_visible());
  EXPECT_EQ(form.StatusBar1.PanelCount(), 4);
  // The clock's panel shows the time from the start.
  for (int panel : {1, 3, 4}) EXPECT_EQ(form.StatusBar1.PanelText(panel), "");
  EXPECT_NE(form.StatusBar1.PanelText(2), "");
  EXPECT_EQ(form.ProgressBar1.Min(), 0);
  EXPECT_EQ(form.ProgressBar1.Max(), 100);
  EXPECT_FALSE(form.Timer2.Enabled());
  EXPECT_EQ(form.Timer2.Interval(), 0);
  EXPECT_EQ(form.get_focus(), &web.widget());
  EXPECT_EQ(form.get_default_widget(), &form.Command1.face());
}

struct ButtonRow {
  ToolbarButton Form1::*button;
  const char* caption;
  const char* tooltip;
};

TEST_F(Form1LayoutTest, ToolbarButtonsHaveCaptionTipAndBoldToolbarFont) {
  Form1& form = Start();
  const ButtonRow rows[] = {
      {&Form1::Command2, "Back", "Go Back"},      {&Form1::Command3, "Forward", "Go Forward"},
      {&Form1::Command4, "Stop", "Stop Loading"}, {&Form1::Command5, "Refresh", "Refresh the current page"},
      {&Form1::Command6, "Home", "Go Home"},      {&Form1::Command1, "Go!", "Go URL!"},
      {&Form1::Toggle1, "Reload", "Reload Lock"},
  };
  for (const ButtonRow& row : rows) {
    SCOPED_TRACE(row.caption);
    ToolbarButton& button = form.*row.button;
    EXPECT_EQ(button.Caption(), row.caption);
    EXPECT_EQ(button.face().get_tooltip_text(), row.tooltip);
    EXPECT_EQ(button.face().get_accessible()->get_name(), row.caption);
    auto font = button.face().get_child()->get_style_context()->get_font();
    EXPECT_EQ(font.get_family(), "Comic Sans MS");
    EXPECT_EQ(font.get_size(), static_cast<int>(8.25 * PANGO_SCALE));
    EXPECT_EQ(font.get_weight(), Pango::WEIGHT_BOLD);
    EXPECT_EQ(button.arrow() != nullptr, &button == &form.Command1);
  }
  EXPECT_EQ(form.Command2.MaskColor(), kColorHighlight);
  EXPECT_EQ(form.Command3.MaskColor(), kColorButtonFace);
}

TEST_F(Form1LayoutTest, TabVisitsEveryButtonInTheWindowsOrder) {
  Form1& form = Start();
  ASSERT_EQ(test_support::FocusedControl(form), &web.widget());
  // The page hands the focus on by itself; from the address box the
  // window's own order goes round to the page again.
  form.Combo1.get_entry()->grab_focus();
  const std::vector<Gtk::Widget*> order{&form.Command2.face(), &form.Command3.face(), &form.Command4.face(),
                                        &form.Command5.face(), &form.Command1.face(), &form.Toggle1.face(),
                                        &form.Command6.face(), &web.widget()};
  for (std::size_t i = 0; i < order.size(); ++i) {
    test_support::PressKey(form, GDK_KEY_Tab);
    EXPECT_EQ(test_support::FocusedControl(form), order[i]) << "after " << i + 1 << " Tab presses";
  }
  form.Combo1.get_entry()->grab_focus();
  test_support::PressKey(form, GDK_KEY_ISO_Left_Tab, Gdk::SHIFT_MASK);
  EXPECT_EQ(test_support::FocusedControl(form), &web.widget());
  // The address box is one stop, at its text box: its list button is none.
  form.Command2.face().grab_focus();
  test_support::PressKey(form, GDK_KEY_ISO_Left_Tab, Gdk::SHIFT_MASK);
  EXPECT_EQ(test_support::FocusedControl(form), form.Combo1.get_entry());
  // The list is still the keyboard's.
  form.Combo1.append("http://listed/");
  test_support::PressKey(form, GDK_KEY_Down, Gdk::MOD1_MASK);
  EXPECT_TRUE(test_support::RunUntil([&] { return form.address_list.shown(); }));
}

// Each control where the window's layout puts it and as large as it makes
// it, whatever the theme would make of it, with its caption whole.
TEST_F(Form1LayoutTest, ControlsHaveExactlyTheirTwipPlacesAndTheirCaptionsFit) {
  Form1& form = Start();
  Gtk::Widget& area = *form.Combo1.get_parent();
  const std::vector<test_support::Place> places = {
      {"Command2", &form.Command2, 120, 0, 735, 375},
      {"Command3", &form.Command3, 960, 0, 735, 375},
      {"Command4", &form.Command4, 1800, 0, 735, 375},
      {"Command5", &form.Command5, 2640, 0, 735, 375},
      {"Command6", &form.Command6, 3480, 0, 735, 375},
      {"Combo1", &form.Combo1, 4440, 0, 5535, 315},
      {"Command1", &form.Command1, 10080, 0, 735, 375},
      {"Toggle1", &form.Toggle1, 10920, 0, 855, 375},
      {"WebBrowser1", &web.widget(), 120, 480, 11775, 7620},
      {"ProgressBar1", &form.ProgressBar1, 7800, 8160, 3915, 225},
  };
  test_support::ExpectPlaces(area, places);
  for (ToolbarButton* button : {&form.Command2, &form.Command3, &form.Command4, &form.Command5, &form.Command6,
                                &form.Command1, &form.Toggle1}) {
    SCOPED_TRACE(button->Caption());
    EXPECT_TRUE(test_support::CaptionFits(*dynamic_cast<Gtk::Label*>(button->face().get_child())));
  }
}

// With no window manager to maximize it, the window opens as it is
// restored: its client area, below the menu bar, at its design place.
TEST_F(Form1LayoutTest, ClientAreaBelowTheMenuBarHasTheDesignPlaceAndSize) {
  Form1& form = Start();
  test_support::WaitForFrame(form);
  Gtk::Widget& client = *form.Combo1.get_parent()->get_parent();
  int left = 0, top = 0, x = 0, y = 0;
  form.get_window()->get_origin(left, top);
  client.translate_coordinates(form, 0, 0, x, y);
  EXPECT_EQ((test_support::Box{left + x, top + y, client.get_allocated_width(), client.get_allocated_height()}),
            (test_support::Box{TwipsToPixels(1395), TwipsToPixels(1170), TwipsToPixels(9480), TwipsToPixels(6510)}));
  int menu_x = -1, menu_y = -1;
  form.menu_bar.translate_coordinates(form, 0, 0, menu_x, menu_y);
  EXPECT_EQ(menu_y + form.menu_bar.get_allocated_height(), y);
}

TEST_F(Form1LayoutTest, RestoringToTheDesignSizeMovesNothingAndKeepsTheStatusBarDocked) {
  Form1& form = Start();
  form.unmaximize();
  form.resize(TwipsToPixels(9480), TwipsToPixels(6510));
  Pump();
  auto* area = form.Combo1.get_parent();
  int x = -1, y = -1;
  web.widget().translate_coordinates(*area, 0, 0, x, y);
  EXPECT_EQ(x, TwipsToPixels(120));
  EXPECT_EQ(y, TwipsToPixels(480));
  EXPECT_EQ(web.widget().get_allocated_width(), TwipsToPixels(11775));
  EXPECT_EQ(form.StatusBar1.get_allocated_width(), area->get_allocated_width());
  int bar_x = -1, bar_y = -1;
  form.StatusBar1.translate_coordinates(*area, 0, 0, bar_x, bar_y);
  EXPECT_EQ(bar_y + form.StatusBar1.get_allocated_height(), area->get_allocated_height());
}

}  // namespace
}  // namespace veloxa
