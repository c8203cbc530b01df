// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the real engine share: a suite's pages served from
// 127.0.0.1, a bare web view in a window of the test's own, the main window
// as the program builds it on the real web view, a desktop program that
// notes what the engine hands it, what a page's script returns, and the
// main() of a test that needs GTK before its suites start.
#include "app/program_windows.h"
#include "browser/form1.h"
#include "core/clock.h"
#include "fakes/fake_file_dialogs.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_print_service.h"
#include "registry/window_registry.h"
#include "settings/settings.h"
#include "support/http_server.h"
#include "support/temp_dir.h"
#include "web/browsing_data.h"
#include "web/webkit_view.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veloxa::test_support {

// A folder of the suite's own, whose "site" the server serves as it is on
// disk: a page written while the suite runs is served too.
class ServedSite {
 public:
  explicit ServedSite(std::string_view name);

  // The suite's folder, for what it keeps beside the pages.
  const std::filesystem::path& scratch() const { return scratch_.path(); }
  std::filesystem::path folder() const { return scratch() / "site"; }
  void Write(const std::string& name, std::string_view bytes) const { WriteBytes(folder() / name, bytes); }

  std::string url(const std::string& path) const { return server_.url(path); }
  bool requested(const std::string& path) const { return server_.requested(path); }
  // How many times the server was asked for `path`, with its query.
  long Requests(const std::string& path) const;

 private:
  TempDir scratch_;
  HttpServer server_;
};

// A suite's SetUpTestSuite serves its pages with ServeSite; the site goes
// when the suite ends.
class SiteTest : public testing::Test {
 protected:
  static void ServeSite(std::string_view name) { site_.emplace(name); }
  static void TearDownTestSuite() { site_.reset(); }

  static inline std::optional<ServedSite> site_;
};

// Makes `name`, a desktop program that appends each file or address it is
// given to `log`, the default for `types` in the private desktop folders;
// `argument` is how its command line takes one (%f a file, %u an address).
void InstallRecordingProgram(const std::string& name, const std::string& argument,
                             const std::vector<std::string>& types, const std::filesystem::path& log);

// The script's value as text; empty when it threw.
std::string Evaluate(WebKitView& view, const std::string& script);
inline std::string PageText(WebKitView& view) { return Evaluate(view, "document.body.innerText"); }

// A web view of the real engine in a 640 by 480 window at the screen's top
// left, counting the documents it completed; the pointer comes through
// XTest, as a user's does.
class WebViewTest : public SiteTest {
 protected:
  WebViewTest();

  // Puts `view` into the window in place of the one there.
  WebKitView& PutView(std::unique_ptr<WebKitView> view);
  // Takes the view out of the window and ends it.
  void DropView();
  // Shows the window and waits until the view is on the screen.
  void Show();
  // Navigates and waits for the document to finish.
  bool Load(const std::string& address);

  std::string Evaluate(const std::string& script) { return test_support::Evaluate(*view_, script); }
  std::string PageText() { return test_support::PageText(*view_); }
  WebKitWebView* engine() { return WEBKIT_WEB_VIEW(view_->widget().gobj()); }

  // Puts the pointer at a point of the page, in its pixels.
  void PointAt(int x, int y);
  void Click(int x, int y, unsigned button = 1);

  Gtk::Window window_;
  std::unique_ptr<WebKitView> view_;
  int completed_ = 0;
};

// Writes `address` as the last address of an earlier run, shows the main
// window, and waits for that page to finish.
Form1& StartMainWindow(WindowRegistry& windows, const std::string& address);

// Gives the window the X keyboard focus. Without a window manager a window
// asks the server for the keyboard with the time of the last key or click
// it saw, which the server refuses when its last focus change came later:
// this asks with the server's own time.
bool TakeKeyboardFocus(Gtk::Window& window);

// Every window defined as main() defines them, on the real web view, clock
// and browsing data, `Keys` for the keystrokes, and fakes for the message
// boxes, file dialogs and printer.
template <typename Keys>
class ProgramTest : public SiteTest {
 protected:
  explicit ProgramTest(SaveLocationChooser choose_save_location = AskSaveLocation)
      : web_(std::move(choose_save_location)) {
    DefineWindows(windows_, {web_, clock_, boxes_, keys_, settings_, browsing_data_, dialogs_, printer_});
  }

  Form1& Start(const std::string& address) { return StartMainWindow(windows_, address); }
  std::string PageText() { return test_support::PageText(web_); }

  // The windows go before the web view and the services they use.
  WebKitView web_;
  GlibClock clock_;
  FakeMessageBoxes boxes_;
  Keys keys_;
  Settings settings_;
  WebKitBrowsingData browsing_data_;
  FakeFileDialogs dialogs_;
  FakePrintService printer_;
  // Whether the program ended, as closing its main window ends it.
  bool ended_ = false;
  WindowRegistry windows_{[this] { ended_ = true; }};
};

// main() of a test whose cases need GTK before their suites start.
int RunTests(int argc, char** argv);
// The same on an X server of the test's own, taken before GTK opens the
// display: keys typed through XTest go to the window with the X keyboard
// focus, which no other test's window may take.
int RunTestsOnAPrivateDisplay(int argc, char** argv);

}  // namespace veloxa::test_support
