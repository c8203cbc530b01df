// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the program builds it, with the real web view, clock
// and keystrokes, against pages served from 127.0.0.1. It runs on an X
// server of its own: File > Print types Ctrl+P through XTest, and those
// keys go wherever the X keyboard focus is.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include "browser/address_history.h"
#include "browser/form1.h"
#include "browser/state_files.h"
#include "core/drive_c.h"
#include "core/text_file.h"
#include "dialogs/form4.h"
#include "support/form1_probes.h"
#include "support/webkit_fixture.h"
#include "support/print_watch.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/user_input.h"
#include "web/stuck_page.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/entry.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include "support/keys_probe.h"
// clang-format on

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::FakePrintPortal;
using test_support::Go;
using test_support::History;
using test_support::PrintDialogWatcher;
using test_support::RunUntil;

using test_support::ReadBytes;

std::string Page(const std::string& title) {
  return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

class BrowserWebKitTest : public test_support::ProgramTest<X11Keystrokes> {
 protected:
  static void SetUpTestSuite() {
    ServeSite("browser-webkit");
    site_->Write("a.html", Page("Page A"));
    site_->Write("b.html", Page("Page B"));
    // Loads itself again three times, each time with a 60 KB address.
    site_->Write("again.html",
                 "<html><head><title>Again</title><script>"
                 "const n = Number(new URLSearchParams(location.search).get('n'));"
                 "if (n < 3) addEventListener('load', () => location.replace("
                 "'/again.html?n=' + (n + 1) + '&pad=' + 'p'.repeat(61440)));"
                 "</script></head><body>again</body></html>");
    // Pages that hold the user once they have finished loading: an endless
    // script, one alert, and alerts without end. Each tells the server
    // (XMLHttpRequest in its waiting form) just before it holds.
    const std::string told =
        "function tell(what) { var r = new XMLHttpRequest();"
        " r.open('GET', '/told?' + what, false); r.send(); }";
    site_->Write("busy.html",
                 "<html><head><title>Busy</title><script>" + told +
                     "</script></head>"
                     "<body onload=\"setTimeout(function() { tell('busy'); for (;;) {} }, 0)\"></body></html>");
    site_->Write("alert.html",
                 "<html><head><title>Alert</title><script>" + told +
                     "</script></head>"
                     "<body onload=\"setTimeout(function() { tell('alert'); alert('once'); }, 0)\"></body></html>");
    site_->Write("alerts.html", "<html><head><title>Alerts</title><script>" + told +
                                    "</script></head>"
                                    "<body onload=\"setTimeout(function() { tell('alerts');"
                                    " for (var n = 1;; ++n) alert(n); }, 0)\"></body></html>");
    site_->Write("mail.html",
                 "<html><head><title>Mail</title></head><body style='margin: 0'>"
                 "<a href='mailto:someone@example.org?subject=Hello' style='display: block; height: 100px'>Write</a>"
                 "</body></html>");
  }

  static std::string Caption(const std::string& title) { return "[Veloxa 5.0] - " + title; }
};

TEST_F(BrowserWebKitTest, BackAndForwardWalkThroughRealPagesAndDoNothingAtTheEnds) {
  const std::string a = site_->url("/a.html?walk");
  const std::string b = site_->url("/b.html?walk");
  Form1& form = Start(a);

  // Nothing before the first page: Back neither loads nor complains.
  form.Command2.face().clicked();
  EXPECT_FALSE(RunUntil([&] { return History(form).size() > 1; }, 1s));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), a);

  Go(form, b);
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 2; }));
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page B"); }));

  form.Command2.face().clicked();
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 3; }));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), a);
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page A"); }));

  form.Command3.face().clicked();
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 4; }));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), b);
  EXPECT_TRUE(RunUntil([&] { return form.get_title() == Caption("Page B"); }));

  // Nothing after the last page either.
  form.Command3.face().clicked();
  EXPECT_FALSE(RunUntil([&] { return History(form).size() > 4; }, 1s));

  EXPECT_EQ(History(form), (std::vector<std::string>{a, b, a, b}));
  EXPECT_EQ(form.Combo1.get_entry()->get_text(), b);
  EXPECT_EQ(form.WebBrowser1.LocationURL(), b);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(BrowserWebKitTest, RefreshAsksTheServerForThePageAgain) {
  const std::string path = "/a.html?refresh";
  Form1& form = Start(site_->url(path));
  ASSERT_EQ(site_->Requests(path), 1);

  form.Command5.face().clicked();
  EXPECT_TRUE(RunUntil([&] { return site_->Requests(path) == 2 && History(form).size() == 2; }));
  EXPECT_EQ(form.WebBrowser1.LocationURL(), site_->url(path));
}

// A page that floods the address list with 60 KB addresses: each row shows
// the beginning of its address, and the row the user picks loads whole.
TEST_F(BrowserWebKitTest, ARowOfAPageThatReloadsItselfWithLongAddressesLoadsWhole) {
  const auto path = [](int n) { return "/again.html?n=" + std::to_string(n) + "&pad=" + std::string(61440, 'p'); };
  Form1& form = Start(site_->url("/again.html?n=0"));
  ASSERT_TRUE(RunUntil([&] { return History(form).size() == 4; }, 20s));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(History(form)[n], site_->url(path(n)).substr(0, kHistoryRowLength) + "...") << "row " << n;
    EXPECT_EQ(site_->Requests(path(n)), 1) << "row " << n;
  }

  // Maximized, as a window manager opens it: at its design size the
  // window ends before the address box's arrow.
  form.resize(1200, 900);
  ASSERT_TRUE(RunUntil([&] { return form.get_allocated_width() == 1200; }));
  ASSERT_TRUE(test_support::OpenAddressList(form));
  test_support::ClickAddressListRow(form, 2);
  EXPECT_TRUE(RunUntil([&] { return site_->Requests(path(2)) == 2; }, 20s));
  // The page goes on from there, as it did the first time.
  EXPECT_TRUE(RunUntil([&] { return site_->Requests(path(3)) == 2 && History(form).size() == 6; }, 20s));
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(BrowserWebKitTest, ReloadLockRefreshesOnTheChosenPeriodUntilReleased) {
  const std::string path = "/a.html?lock";
  Form1& form = Start(site_->url(path));

  form.mnuPrefInternet.activate();
  Form4* options = windows_.Instance<Form4>();
  ASSERT_NE(options, nullptr);
  options->Slider1.set_value(5);
  ASSERT_TRUE(RunUntil([&] { return options->get_visible() && options->Text2.get_text() == "5"; }));
  options->Command5.clicked();
  EXPECT_EQ(form.Timer2.Interval(), 5000);

  const long before = site_->Requests(path);
  form.Toggle1.face().clicked();
  ASSERT_TRUE(form.Toggle1.Value());
  // Refreshes fall due about 5 and 10 s after the press.
  test_support::RunFor(11s);
  const long refreshes = site_->Requests(path) - before;
  EXPECT_GE(refreshes, 2);
  EXPECT_LE(refreshes, 3);

  form.Toggle1.face().clicked();
  ASSERT_FALSE(form.Toggle1.Value());
  const long released = site_->Requests(path);
  test_support::RunFor(6s);
  EXPECT_EQ(site_->Requests(path), released);
}

// Tab leaves the page for the address box, where the user types, and
// A click on a mail link with no mail program to take it: the user reads
// why in a message box, the status text says it in short, the page stays,
// and the next click tells the user again.
TEST_F(BrowserWebKitTest, MailLinkWithoutAMailProgramSaysWhyInAMessageBox) {
  if (GAppInfo* installed = g_app_info_get_default_for_uri_scheme("mailto")) {
    const std::string name = g_app_info_get_display_name(installed);
    g_object_unref(installed);
    GTEST_SKIP() << "this machine has a mail program: " << name;
  }
  const std::string page = site_->url("/mail.html");
  Form1& form = Start(page);
  for (std::size_t click = 1; click <= 2; ++click) {
    test_support::Click(form.WebBrowser1.widget(), 40, 40);
    ASSERT_TRUE(RunUntil([&] { return boxes_.shown.size() == click; }));
    const ShownBox& box = boxes_.shown.back();
    EXPECT_EQ(box.text,
              "No mail program is set up on this computer, so no mail to someone@example.org could be written.\n\n"
              "Install a mail program, or choose one for e-mail links in the desktop's settings, and try again.");
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(box.title, kAppTitle);
    EXPECT_EQ(form.StatusBar1.PanelText(1), "Could not open the mail program");
    EXPECT_EQ(form.WebBrowser1.LocationURL(), page);
  }
}

// Shift+Tab for Home, the last control: one control on, not two (the
// engine moves the focus itself and then hands the key back unused).
TEST_F(BrowserWebKitTest, TabAndShiftTabOutOfThePageGoOneControlOn) {
  Form1& form = Start(site_->url("/a.html?tab"));
  struct Way {
    guint keyval;
    Gdk::ModifierType modifiers;
    Gtk::Widget* lands_on;
  };
  const Way ways[] = {{GDK_KEY_Tab, Gdk::ModifierType(0), form.Combo1.get_entry()},
                      {GDK_KEY_ISO_Left_Tab, Gdk::SHIFT_MASK, &form.Command6.face()}};
  Gtk::Widget* page = &form.WebBrowser1.widget();
  for (const Way& way : ways) {
    page->grab_focus();
    ASSERT_TRUE(RunUntil([&] { return test_support::FocusedControl(form) == page; }));
    // A page without links lets the focus go at the first or second press.
    for (int press = 0; press < 3 && test_support::FocusedControl(form) == page; ++press) {
      test_support::PressKey(form, way.keyval, way.modifiers);
      RunUntil([&] { return test_support::FocusedControl(form) != page; }, 2s);
    }
    RunUntil([] { return false; }, 300ms);
    EXPECT_EQ(test_support::FocusedControl(form), way.lands_on) << gdk_keyval_name(way.keyval);
  }
}

// An endless script: the user's next command gets the engine to find the
// page unresponsive, the status bar says so a few seconds on, and each way
// out then ends that web process and goes where the user asked.
TEST_F(BrowserWebKitTest, EndlessScriptIsLeftOnceTheStatusSaysThePageIsNotResponding) {
  struct Way {
    const char* name;
    std::function<void(Form1&)> leave;
    std::string lands_on;
  };
  const std::string a = site_->url("/a.html?busy");
  const std::string home = site_->url("/a.html?home");
  const std::string b = site_->url("/b.html?busy");
  const Way ways[] = {
      {"Go! with a new address", [&](Form1& form) { Go(form, b); }, b},
      {"Back", [](Form1& form) { form.Command2.face().clicked(); }, a},
      {"Home", [](Form1& form) { form.Command6.face().clicked(); }, home},
      {"Stop, then Go!",
       [&](Form1& form) {
         form.Command4.face().clicked();
         ASSERT_TRUE(RunUntil([&] { return form.get_title() == Caption("The page stopped"); }));
         Go(form, b);
       },
       b},
  };
  const Status home_written = WriteLineAtomically(MapDriveC(kHomePageFile), home);
  ASSERT_TRUE(home_written.ok()) << home_written.error();
  long busy = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    busy = site_->Requests("/told?busy");
    Form1& form = Start(a);
    Go(form, site_->url("/busy.html"));
    ASSERT_TRUE(RunUntil([&] { return site_->Requests("/told?busy") == busy + 1; }));
    Go(form, b);
    EXPECT_TRUE(RunUntil([&] { return form.StatusBar1.PanelText(1) == StuckPage::kNotResponding; }, 60s));

    way.leave(form);
    EXPECT_TRUE(RunUntil(
        [&] { return form.WebBrowser1.LocationURL() == way.lands_on && History(form).back() == way.lands_on; }));
    EXPECT_TRUE(boxes_.shown.empty());
    windows_.Unload<Form1>();
    windows_.Unload<Form4>();
    RunUntil([] { return false; }, 200ms);
  }
}

// Whether the page shows a script dialog: the engine draws it in the page.
bool ShowsScriptDialog(Form1& form) {
  bool shown = false;
  gtk_container_forall(
      GTK_CONTAINER(form.WebBrowser1.widget().gobj()),
      [](GtkWidget* child, gpointer found) {
        if (g_strcmp0(G_OBJECT_TYPE_NAME(child), "WebKitScriptDialogImpl") == 0 && gtk_widget_get_mapped(child))
          *static_cast<bool*>(found) = true;
      },
      &shown);
  return shown;
}

// Enter in the address box still clicks Go! while the page shows a script
// dialog, which is closed; a page that opens the next one at once is ended.
TEST_F(BrowserWebKitTest, GoLeavesAPageThatShowsAScriptDialog) {
  const std::string b = site_->url("/b.html?dialog");
  for (const char* page : {"alert", "alerts"}) {
    SCOPED_TRACE(page);
    Form1& form = Start(site_->url("/a.html?dialog"));
    Go(form, site_->url("/" + std::string(page) + ".html"));
    ASSERT_TRUE(RunUntil([&] { return site_->requested("/told?" + std::string(page)) && ShowsScriptDialog(form); }));
    test_support::Pump();

    form.Combo1.get_entry()->set_text(b);
    form.Combo1.get_entry()->grab_focus();
    test_support::PressKey(*form.Combo1.get_entry(), GDK_KEY_Return);
    EXPECT_TRUE(RunUntil([&] { return form.WebBrowser1.LocationURL() == b && form.get_title() == Caption("Page B"); }));
    EXPECT_EQ(History(form).back(), b);
    EXPECT_FALSE(ShowsScriptDialog(form));
    windows_.Unload<Form1>();
    windows_.Unload<Form4>();
    RunUntil([] { return false; }, 200ms);
  }
}

// Chosen from the menu, or by its shortcut typed into the address box.
TEST_F(BrowserWebKitTest, FilePrintOpensThePrintDialogOnceAndPrintsThePage) {
  struct Way {
    const char* name;
    std::function<void(Form1&)> print;
  };
  const Way ways[] = {
      {"File > Print", [](Form1& form) { form.mnuFilePrint.activate(); }},
      {"Ctrl+P in the address box",
       [](Form1&) {
         Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
         const KeyCode control = XKeysymToKeycode(x, XK_Control_L), p = XKeysymToKeycode(x, XK_p);
         for (auto [key, down] : {std::pair{control, True}, {p, True}, {p, False}, {control, False}})
           XTestFakeKeyEvent(x, key, down, CurrentTime);
         XFlush(x);
       }},
  };
  int run = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Form1& form = Start(site_->url("/a.html?print" + std::to_string(run)));
    // The print command must put the focus on the page itself. Without a
    // window manager the window asks the X server for the keyboard with the
    // time of the last key or click it saw; the server refuses a request
    // older than its last focus change, which the run before may have made
    // later than that. Ask with the server's own time.
    form.Combo1.get_entry()->grab_focus();
    ASSERT_TRUE(test_support::TakeKeyboardFocus(form));
    int print_commands = 0;
    form.mnuFilePrint.signal_activate().connect([&] { ++print_commands; });

    // The engine shows its own dialog or, in what looks like a sandbox, asks
    // the desktop portal: both are watched, and only one of them is used.
    const fs::path pdf = site_->scratch() / ("printed-" + std::to_string(run++) + ".pdf");
    PrintDialogWatcher dialogs(pdf);
    FakePrintPortal portal(pdf);
    ASSERT_TRUE(portal.ready());
    way.print(form);
    EXPECT_TRUE(RunUntil([&] { return ReadBytes(pdf).find("%%EOF") != std::string::npos; }, 30s));
    // A Ctrl+P that came back to the window as File > Print would have
    // opened a second dialog by now.
    RunUntil([] { return false; }, 1s);

    EXPECT_EQ(dialogs.opened() + portal.prompts(), 1);
    EXPECT_EQ(print_commands, 1);
    EXPECT_EQ(ReadBytes(pdf).rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(boxes_.shown.empty()) << boxes_.shown.front().text;
    windows_.Unload<Form1>();
    windows_.Unload<Form4>();
    RunUntil([] { return false; }, 200ms);
  }
}

}  // namespace
}  // namespace veloxa

int main(int argc, char** argv) { return veloxa::test_support::RunTestsOnAPrivateDisplay(argc, argv); }
