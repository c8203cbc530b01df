// SPDX-License-Identifier: GPL-3.0-or-later
// The real web view in a real window on the test display, against pages
// served from 127.0.0.1. The pointer and keys come through XTest, as a
// user's would.
#include "web/webkit_view.h"

#include "core/drive_c.h"
#include "support/http_server.h"
#include "support/print_watch.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/webkit_fixture.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool) clash with the test framework's names.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::FakePrintPortal;
using test_support::HttpServer;
using test_support::PrintDialogWatcher;
using test_support::RunUntil;

// Links and buttons sit at fixed places so the pointer can find them.
std::string At(int left, int top) {
  return "style=\"position:absolute; display:block; left:" + std::to_string(left) + "px; top:" + std::to_string(top) +
         "px; width:200px; height:40px\"";
}

using test_support::ReadBytes;
using test_support::WriteBytes;

void WriteSite(const fs::path& site) {
  WriteBytes(site / "titled.html",
             "<html><head><title>Page A</title></head><body>"
             "<a id=\"next\" href=\"untitled.html\" " +
                 At(20, 20) +
                 ">Next</a>"
                 "<iframe src=\"frame.html\" style=\"position:absolute; left:20px; top:300px\"></iframe>"
                 "</body></html>");
  WriteBytes(site / "untitled.html", "<html><body>No title here</body></html>");
  WriteBytes(site / "report.html", "<html><head><title>.Q3/Q4 report&#1;</title></head><body>Q3</body></html>");
  WriteBytes(site / "frame.html", "<html><head><title>Frame</title></head><body>frame</body></html>");
  WriteBytes(site / "popups.html",
             "<html><head><title>Popups</title></head><body>"
             "<a href=\"blank-target.html\" target=\"_blank\" " +
                 At(20, 20) +
                 ">New window</a>"
                 "<button onclick=\"window.open('opened.html')\" " +
                 At(20, 100) +
                 ">Open</button>"
                 "<a href=\"mailto:link@example.org\" " +
                 At(20, 180) +
                 ">Mail</a>"
                 "</body></html>");
  WriteBytes(site / "blank-target.html", "<html><head><title>Blank target</title></head></html>");
  WriteBytes(site / "opened.html", "<html><head><title>Opened</title></head></html>");
  WriteBytes(site / "cookie.html",
             "<html><head><title>Cookie</title><script>"
             "document.cookie = 'visited=yes; max-age=3600; path=/';"
             "</script></head></html>");
  // Every 100 ms the page tries one more way to reach the mail program by
  // itself; its title counts the tries.
  WriteBytes(site / "mail-tries.html",
             "<html><head><title>tries 0</title></head><body>"
             "<a href=\"mailto:clicked@example.org\" " +
                 At(20, 20) +
                 ">Mail</a>"
                 "<button onclick=\"location.href='mailto:first@example.org';"
                 "location.href='mailto:second@example.org'; frame('mailto:third@example.org')\" " +
                 At(20, 100) +
                 ">Three at once</button>"
                 "<a id=\"hidden\" href=\"mailto:script-click@example.org\"></a>"
                 "<script>"
                 "function frame(address) { var f = document.createElement('iframe'); f.src = address;"
                 "  document.body.appendChild(f); }"
                 "var tries = 0;"
                 "setInterval(function() {"
                 "  var way = tries % 3;"
                 "  if (way == 0) location.href = 'mailto:timer@example.org';"
                 "  if (way == 1) document.getElementById('hidden').click();"
                 "  if (way == 2) frame('mailto:frame@example.org');"
                 "  document.title = 'tries ' + ++tries;"
                 "}, 100);"
                 "</script></body></html>");
  // The same with downloads: a script's click on a new download link, or a
  // move to a file that the server marks to be saved.
  WriteBytes(site / "download-tries.html",
             "<html><head><title>tries 0</title></head><body>"
             "<a href=\"data.bin?clicked\" download " +
                 At(20, 20) +
                 ">Download</a>"
                 "<button onclick=\"save('data.bin?one'); save('data.bin?two'); save('data.bin?three')\" " +
                 At(20, 100) +
                 ">Three at once</button>"
                 "<script>"
                 "function save(address) { var a = document.createElement('a'); a.href = address;"
                 "  a.download = ''; document.body.appendChild(a); a.click(); }"
                 "var tries = 0;"
                 "setInterval(function() {"
                 "  if (tries % 2 == 0) save('data.bin?script-' + tries);"
                 "  else location.href = 'notes.txt?attachment&timer-' + tries;"
                 "  document.title = 'tries ' + ++tries;"
                 "}, 100);"
                 "</script></body></html>");
  // Asks to print every 200 ms by itself, and once for a click on its button.
  WriteBytes(site / "print-tries.html",
             "<html><head><title>tries 0</title></head><body>"
             "<button onclick=\"print()\" " +
                 At(20, 20) +
                 ">Print</button>"
                 "<script>"
                 "var tries = 0;"
                 "setInterval(function() { print(); document.title = 'tries ' + ++tries; }, 200);"
                 "</script></body></html>");
  WriteBytes(site / "data.bin", std::string("\x00\x01\x02 binary data", 16));
  WriteBytes(site / "notes.txt", "notes to keep\n");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

class WebKitViewTest : public test_support::WebViewTest {
 protected:
  static void SetUpTestSuite() {
    static Gtk::Main kit(nullptr, nullptr);
    // The most permissive umask: what must stay private stays so by the
    // program's own care. The engine's processes inherit it.
    ::umask(0);
    ServeSite("webkit-view");
    WriteSite(site_->folder());
    test_support::InstallRecordingProgram("mail-program", "%u", {"x-scheme-handler/mailto"}, mail_log());
  }

  void SetUp() override {
    WriteBytes(mail_log(), "");
    UseView(std::make_unique<WebKitView>([this](const std::string& suggested, Gtk::Window* parent, SaveAnswer answer) {
      asked_.push_back(suggested);
      EXPECT_EQ(parent, &window_);
      answer(answer_);
      return std::unique_ptr<SaveQuestion>();
    }));
  }

  // Puts `view` into the window in place of the one there.
  void UseView(std::unique_ptr<WebKitView> view) {
    WebKitView& shown = PutView(std::move(view));
    shown.signal_status_text_change.connect([this](const std::string& text) { status_.push_back(text); });
    shown.signal_progress_change.connect(
        [this](std::int32_t progress, std::int32_t scale) { progress_.emplace_back(progress, scale); });
  }

  void TearDown() override { view_.reset(); }

  bool StatusIs(const std::string& text) { return !status_.empty() && status_.back() == text; }

  static fs::path mail_log() { return site_->scratch() / "mail.log"; }
  static std::vector<std::string> MailStarted() { return Lines(ReadBytes(mail_log())); }

  // The page's count of its tries, from its title "tries N".
  int Tries() {
    const std::string title = view_->LocationName();
    return title.rfind("tries ", 0) == 0 ? std::stoi(title.substr(6)) : -1;
  }
  // Lets the page try `more` times again.
  bool TriesGoOn(int more) {
    const int until = Tries() + more;
    return RunUntil([&] { return Tries() >= until; });
  }

  Display* xdisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

  // What the window manager sends when the user clicks the close box.
  void CloseBox(Gtk::Window& window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = GDK_WINDOW_XID(window.get_window()->gobj());
    event.xclient.message_type = XInternAtom(xdisplay(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(xdisplay(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(xdisplay(), event.xclient.window, False, NoEventMask, &event);
    XFlush(xdisplay());
  }

  void Press(KeySym sym) {
    XTestFakeKeyEvent(xdisplay(), XKeysymToKeycode(xdisplay(), sym), True, CurrentTime);
    XTestFakeKeyEvent(xdisplay(), XKeysymToKeycode(xdisplay(), sym), False, CurrentTime);
    XFlush(xdisplay());
  }

  std::vector<std::string> status_;
  std::vector<std::pair<std::int32_t, std::int32_t>> progress_;
  std::vector<std::string> asked_;
  std::optional<fs::path> answer_;
};

TEST_F(WebKitViewTest, ReportsNothingBeforeTheFirstPage) {
  EXPECT_EQ(view_->LocationURL(), "");
  EXPECT_EQ(view_->LocationName(), "");
  EXPECT_FALSE(view_->GoBack());
  EXPECT_FALSE(view_->GoForward());
}

TEST_F(WebKitViewTest, LoadsAnAddressWithoutSchemeGivenBeforeTheWindowShows) {
  const std::string address = site_->url("/titled.html");
  view_->Navigate(address.substr(std::string("http://").size()));
  Show();
  ASSERT_TRUE(RunUntil([&] { return completed_ == 1; }));

  EXPECT_EQ(view_->LocationURL(), address);
  ASSERT_TRUE(RunUntil([&] { return view_->LocationName() == "Page A"; }));
  EXPECT_TRUE(site_->requested("/frame.html"));
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Opening page " + address), status_.end());
  EXPECT_EQ(status_.back(), "Done");
}

TEST_F(WebKitViewTest, ReportsProgressOnItsScaleAndEmptiesTheBarAtTheEnd) {
  ASSERT_TRUE(Load(site_->url("/titled.html")));

  ASSERT_FALSE(progress_.empty());
  for (auto [progress, scale] : progress_) {
    EXPECT_EQ(scale, WebKitView::kProgressScale);
    EXPECT_GE(progress, 0);
    EXPECT_LE(progress, scale);
  }
  EXPECT_NE(
      std::find(progress_.begin(), progress_.end(), std::pair{WebKitView::kProgressScale, WebKitView::kProgressScale}),
      progress_.end());
  EXPECT_EQ(progress_.back(), (std::pair{0, WebKitView::kProgressScale}));
}

TEST_F(WebKitViewTest, DocumentCompleteFiresOncePerMainDocument) {
  // The first page holds a frame; the frame's document is not the page's.
  ASSERT_TRUE(Load(site_->url("/titled.html")));
  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  EXPECT_EQ(completed_, 2);

  // A failed load shows the engine's error page: that page is the one
  // document of the load.
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  ASSERT_TRUE(Load(refused));
  EXPECT_EQ(view_->LocationURL(), refused);
  ASSERT_TRUE(Load("http://"));
  EXPECT_EQ(view_->LocationURL(), "http://");
  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  EXPECT_EQ(completed_, 5);
}

TEST_F(WebKitViewTest, OnlyTheLastOfOverlappingLoadsCompletes) {
  view_->Navigate(site_->url("/titled.html?delay=3000"));
  ASSERT_TRUE(RunUntil([&] { return site_->requested("/titled.html?delay=3000"); }));
  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  EXPECT_EQ(view_->LocationURL(), site_->url("/untitled.html"));

  view_->Navigate(site_->url("/titled.html?delay=3001"));
  ASSERT_TRUE(RunUntil([&] { return site_->requested("/titled.html?delay=3001"); }));
  view_->Stop();
  ASSERT_TRUE(Load(site_->url("/titled.html")));
  EXPECT_EQ(completed_, 2);
}

TEST_F(WebKitViewTest, FailedLoadsShowTheEnginesErrorPageAtTheirAddress) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  ASSERT_TRUE(Load(refused));
  EXPECT_EQ(view_->LocationURL(), refused);
  EXPECT_NE(PageText(), "");

  ASSERT_TRUE(Load("http://"));
  EXPECT_EQ(view_->LocationURL(), "http://");
}

TEST_F(WebKitViewTest, UntitledPageIsNamedByItsAddress) {
  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  EXPECT_EQ(view_->LocationName(), site_->url("/untitled.html"));
}

TEST_F(WebKitViewTest, GoesBackAndForwardThroughItsHistory) {
  ASSERT_TRUE(Load(site_->url("/titled.html")));
  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  EXPECT_FALSE(view_->GoForward());

  ASSERT_TRUE(view_->GoBack());
  ASSERT_TRUE(RunUntil([&] { return completed_ == 3; }));
  EXPECT_EQ(view_->LocationURL(), site_->url("/titled.html"));
  EXPECT_FALSE(view_->GoBack());

  ASSERT_TRUE(view_->GoForward());
  ASSERT_TRUE(RunUntil([&] { return completed_ == 4; }));
  EXPECT_EQ(view_->LocationURL(), site_->url("/untitled.html"));
  EXPECT_FALSE(view_->GoForward());
}

TEST_F(WebKitViewTest, HoveringALinkShowsItsAddressAndLeavingItClearsIt) {
  Show();
  ASSERT_TRUE(Load(site_->url("/titled.html")));
  PointAt(400, 200);

  PointAt(100, 40);
  EXPECT_TRUE(RunUntil([&] { return StatusIs(site_->url("/untitled.html")); }));

  PointAt(400, 200);
  EXPECT_TRUE(RunUntil([&] { return StatusIs(""); }));
}

TEST_F(WebKitViewTest, NewWindowRequestsOpenInThisView) {
  Show();
  ASSERT_TRUE(Load(site_->url("/popups.html")));

  Click(100, 40);
  ASSERT_TRUE(RunUntil([&] { return view_->LocationURL() == site_->url("/blank-target.html"); }));
  ASSERT_TRUE(RunUntil([&] { return view_->LocationName() == "Blank target"; }));

  ASSERT_TRUE(Load(site_->url("/popups.html")));
  Click(100, 120);
  ASSERT_TRUE(RunUntil([&] { return view_->LocationURL() == site_->url("/opened.html"); }));
}

TEST_F(WebKitViewTest, MailAddressesGoToTheMailProgram) {
  Show();
  ASSERT_TRUE(Load(site_->url("/popups.html")));

  view_->Navigate("mailto:typed@example.org");
  ASSERT_TRUE(RunUntil([&] { return MailStarted().size() == 1; }));

  Click(100, 200);
  ASSERT_TRUE(RunUntil([&] { return MailStarted().size() == 2; }));
  EXPECT_EQ(MailStarted(), (std::vector<std::string>{"mailto:typed@example.org", "mailto:link@example.org"}));
  EXPECT_EQ(view_->LocationURL(), site_->url("/popups.html"));
}

// A page reaches the mail program only through the user's click, once a
// click, however it tries by itself: from a timer, by a script's click on a
// mail link, from a frame.
TEST_F(WebKitViewTest, PageStartsTheMailProgramOnlyOncePerClickOfTheUsers) {
  Show();
  ASSERT_TRUE(Load(site_->url("/mail-tries.html")));
  ASSERT_TRUE(TriesGoOn(9));

  Click(100, 40);
  ASSERT_TRUE(RunUntil([&] { return !MailStarted().empty(); }));
  ASSERT_TRUE(TriesGoOn(9));
  EXPECT_EQ(MailStarted(), std::vector<std::string>{"mailto:clicked@example.org"});

  // One click whose handler asks three times.
  Click(100, 120);
  ASSERT_TRUE(RunUntil([&] { return MailStarted().size() == 2; }));
  ASSERT_TRUE(TriesGoOn(9));
  const std::vector<std::string> started = MailStarted();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_NE(started[1].find("@example.org"), std::string::npos);
  EXPECT_EQ(started[1].find("timer"), std::string::npos);
  EXPECT_EQ(started[1].find("script"), std::string::npos);
  EXPECT_EQ(view_->LocationURL(), site_->url("/mail-tries.html"));
}

class WebKitViewDownloadTest : public WebKitViewTest {
 protected:
  void SetUp() override {
    WebKitViewTest::SetUp();
    target_ = site_->scratch() / ("downloads-" + std::to_string(counter_++));
    fs::create_directories(target_);
    // A file of the same name where the engine would put it by itself:
    // the user's download folder, or the home folder when there is none.
    const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    downloads_folder_ = folder ? fs::path(folder) : fs::path(g_get_home_dir());
    WriteBytes(downloads_folder_ / "data.bin", "keep me");
    WriteBytes(downloads_folder_ / "notes.txt", "keep me");
  }

  void TearDown() override {
    EXPECT_EQ(ReadBytes(downloads_folder_ / "data.bin"), "keep me");
    EXPECT_EQ(ReadBytes(downloads_folder_ / "notes.txt"), "keep me");
    // Nor did the engine save anything there under a name of its own.
    for (const auto& entry : fs::directory_iterator(downloads_folder_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(!entry.is_regular_file() || name == "data.bin" || name == "notes.txt") << name;
    }
    WebKitViewTest::TearDown();
  }

  static inline int counter_ = 0;
  fs::path target_;
  fs::path downloads_folder_;
};

TEST_F(WebKitViewDownloadTest, SavesWhatCannotBeShownWhereTheUserChose) {
  ASSERT_TRUE(Load(site_->url("/titled.html")));
  answer_ = target_ / "chosen.bin";

  view_->Navigate(site_->url("/data.bin"));
  ASSERT_TRUE(RunUntil([&] { return StatusIs("Saved chosen.bin in " + target_.string()); }));
  // The page stays; the download is no document of its own. The engine
  // gives up the download's address as the page's own a moment after it
  // decides to download, and a small file may be saved before that.
  EXPECT_TRUE(RunUntil([&] { return view_->LocationURL() == site_->url("/titled.html"); })) << view_->LocationURL();

  EXPECT_EQ(asked_, std::vector<std::string>{"data.bin"});
  EXPECT_EQ(ReadBytes(target_ / "chosen.bin"), ReadBytes(site_->folder() / "data.bin"));
  EXPECT_EQ(completed_, 1);
}

TEST_F(WebKitViewDownloadTest, SavesAnAttachmentInsteadOfShowingIt) {
  answer_ = target_ / "notes.txt";
  view_->Navigate(site_->url("/notes.txt?attachment"));
  ASSERT_TRUE(RunUntil([&] { return StatusIs("Saved notes.txt in " + target_.string()); }));

  EXPECT_EQ(asked_, std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(ReadBytes(target_ / "notes.txt"), "notes to keep\n");
}

TEST_F(WebKitViewDownloadTest, CancelledChoiceSavesNothing) {
  answer_ = std::nullopt;
  view_->Navigate(site_->url("/data.bin"));
  ASSERT_TRUE(RunUntil([&] { return StatusIs("Download cancelled"); }));

  EXPECT_EQ(asked_, std::vector<std::string>{"data.bin"});
  EXPECT_TRUE(fs::is_empty(target_));
}

TEST_F(WebKitViewDownloadTest, ReplacesAFileOnlyTheUserAgreedToReplace) {
  // The chooser returns an existing file only once the user said yes.
  WriteBytes(target_ / "old.bin", "old contents");
  answer_ = target_ / "old.bin";
  view_->Navigate(site_->url("/data.bin"));
  ASSERT_TRUE(RunUntil([&] { return StatusIs("Saved old.bin in " + target_.string()); }));

  EXPECT_EQ(ReadBytes(target_ / "old.bin"), ReadBytes(site_->folder() / "data.bin"));
}

// A page gets the save dialog only for the user's click, once a click; the
// downloads it starts by itself are dropped without a word.
TEST_F(WebKitViewDownloadTest, PageOpensTheSaveDialogOnlyOncePerClickOfTheUsers) {
  Show();
  answer_ = std::nullopt;
  ASSERT_TRUE(Load(site_->url("/download-tries.html")));
  ASSERT_TRUE(TriesGoOn(10));
  EXPECT_TRUE(asked_.empty());

  Click(100, 40);
  ASSERT_TRUE(RunUntil([&] { return asked_.size() == 1; }));
  ASSERT_TRUE(TriesGoOn(10));

  Click(100, 120);
  ASSERT_TRUE(RunUntil([&] { return asked_.size() == 2; }));
  ASSERT_TRUE(TriesGoOn(10));
  EXPECT_EQ(asked_, (std::vector<std::string>{"data.bin", "data.bin"}));
  // Only the two the user cancelled say so.
  EXPECT_EQ(std::count(status_.begin(), status_.end(), "Download cancelled"), 2);
  EXPECT_EQ(view_->LocationURL(), site_->url("/download-tries.html"));
}

Gtk::Window* MappedWindow(const std::function<bool(Gtk::Window&)>& which) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_mapped() && which(*window)) return window;
  return nullptr;
}

Gtk::Window* SaveDialog() {
  return MappedWindow([](Gtk::Window& window) { return window.get_title() == "Save As"; });
}

Gtk::Window* ReplaceQuestion() {
  return MappedWindow([](Gtk::Window& window) {
    auto* box = dynamic_cast<Gtk::MessageDialog*>(&window);
    return box && box->property_text().get_value().find("already exists") != Glib::ustring::npos;
  });
}

// The real save dialog, and the question before it replaces a file, leave
// the main window working: its close box still closes it.
TEST_F(WebKitViewDownloadTest, MainWindowClosesWhileTheSaveDialogIsOpen) {
  UseView(std::make_unique<WebKitView>());
  int closed = 0;
  window_.signal_delete_event().connect(
      [&](GdkEventAny*) {
        ++closed;
        return true;
      },
      false);
  Show();
  ASSERT_TRUE(Load(site_->url("/download-tries.html")));

  Click(100, 40);
  ASSERT_TRUE(RunUntil([&] { return SaveDialog() != nullptr; }));
  EXPECT_EQ(SaveDialog()->get_transient_for(), &window_);
  CloseBox(window_);
  EXPECT_TRUE(RunUntil([&] { return closed == 1; }));

  // The name it offers is taken in the download folder: saving there asks first.
  ASSERT_TRUE(RunUntil([&] { return SaveDialog()->has_toplevel_focus(); }));
  Press(XK_Return);
  ASSERT_TRUE(RunUntil([&] { return ReplaceQuestion() != nullptr; }));
  CloseBox(window_);
  EXPECT_TRUE(RunUntil([&] { return closed == 2; }));

  // Without a window manager here, the test gives the question the focus
  // as one would. Its default answer, no, goes back to the choice of a file.
  ReplaceQuestion()->present();
  ASSERT_TRUE(RunUntil([&] { return ReplaceQuestion()->has_toplevel_focus(); }));
  Press(XK_Return);
  ASSERT_TRUE(RunUntil([&] { return ReplaceQuestion() == nullptr; }));
  EXPECT_NE(SaveDialog(), nullptr);

  // The dialog goes with the view that asked.
  view_.reset();
  EXPECT_EQ(SaveDialog(), nullptr);
}

TEST_F(WebKitViewTest, CtrlPOpensThePrintDialogOnceAndDoesNotReachTheWindowAgain) {
  Show();
  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  int ctrl_p = 0, plain_a = 0;
  window_.signal_key_press_event().connect(
      [&](GdkEventKey* key) {
        if ((key->keyval == GDK_KEY_p) && (key->state & GDK_CONTROL_MASK)) ++ctrl_p;
        if (key->keyval == GDK_KEY_a && !(key->state & GDK_CONTROL_MASK)) ++plain_a;
        return false;
      },
      false);
  PointAt(300, 300);
  window_.present();
  view_->SetFocus();
  ASSERT_TRUE(RunUntil([&] { return window_.has_toplevel_focus() && view_->widget().has_focus(); }));

  // The engine shows its own dialog or, in what looks like a sandbox, asks
  // the desktop portal: both are watched, and only one of them is used.
  const fs::path pdf = site_->scratch() / "ctrl-p.pdf";
  PrintDialogWatcher dialogs(pdf);
  FakePrintPortal portal(pdf);
  ASSERT_TRUE(portal.ready());
  auto asked = [&] { return dialogs.opened() + portal.prompts(); };

  auto press = [&](KeySym sym, bool down) {
    XTestFakeKeyEvent(xdisplay(), XKeysymToKeycode(xdisplay(), sym), down, CurrentTime);
    XFlush(xdisplay());
  };
  press(XK_Control_L, true);
  press(XK_p, true);
  press(XK_p, false);
  press(XK_Control_L, false);
  EXPECT_TRUE(RunUntil([&] { return asked() == 1 && window_.has_toplevel_focus(); }));

  // The engine hands a key the page does not use back to the window; once
  // a plain key has come back, a Ctrl+P sent before it would have too.
  press(XK_a, true);
  press(XK_a, false);
  EXPECT_TRUE(RunUntil([&] { return plain_a == 2; }));
  // The page prints after the answer: the whole document, before the view
  // that prints it goes.
  EXPECT_TRUE(RunUntil([&] { return ReadBytes(pdf).find("%%EOF") != std::string::npos; }, 30s));

  EXPECT_EQ(ctrl_p, 1);
  EXPECT_EQ(asked(), 1);
  EXPECT_EQ(ReadBytes(pdf).rfind("%PDF-", 0), 0u);
}

// "Print to File" proposes the page's title, made a file name, in the
// user's documents folder; the user only answers Print.
TEST_F(WebKitViewTest, PrintToFileProposesThePageTitleInTheDocumentsFolder) {
  const fs::path documents = site_->scratch() / "Papers";
  fs::create_directories(documents);
  WriteBytes(fs::path(g_get_user_config_dir()) / "user-dirs.dirs",
             "XDG_DOCUMENTS_DIR=\"" + documents.string() + "\"\n");
  g_reload_user_special_dirs_cache();
  Show();
  ASSERT_TRUE(Load(site_->url("/report.html")));
  // The title may come after the load has finished.
  ASSERT_TRUE(RunUntil([&] { return view_->LocationName().starts_with(".Q3"); }));
  PointAt(300, 300);
  window_.present();
  view_->SetFocus();
  ASSERT_TRUE(RunUntil([&] { return window_.has_toplevel_focus() && view_->widget().has_focus(); }));

  PrintDialogWatcher dialogs;
  for (auto [sym, down] : {std::pair{XK_Control_L, True}, {XK_p, True}, {XK_p, False}, {XK_Control_L, False}})
    XTestFakeKeyEvent(xdisplay(), XKeysymToKeycode(xdisplay(), sym), down, CurrentTime);
  XFlush(xdisplay());

  const fs::path pdf = documents / "Q3-Q4 report.pdf";
  EXPECT_TRUE(RunUntil([&] { return ReadBytes(pdf).find("%%EOF") != std::string::npos; }, 30s));
  EXPECT_EQ(dialogs.opened(), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1);
  fs::remove(fs::path(g_get_user_config_dir()) / "user-dirs.dirs");
  g_reload_user_special_dirs_cache();
}

// A page's print() opens the dialog only right after the user's own press
// in the page, once a press: a page printing from a timer would open it
// again after every answer.
TEST_F(WebKitViewTest, PageOpensThePrintDialogOnlyOncePerClickOfTheUsers) {
  Show();
  ASSERT_TRUE(Load(site_->url("/print-tries.html")));
  const fs::path pdf = site_->scratch() / "page-print.pdf";
  PrintDialogWatcher dialogs(pdf);
  FakePrintPortal portal(pdf);
  ASSERT_TRUE(portal.ready());
  auto asked = [&] { return dialogs.opened() + portal.prompts(); };
  ASSERT_TRUE(TriesGoOn(10));
  EXPECT_EQ(asked(), 0);

  Click(100, 40);
  ASSERT_TRUE(RunUntil([&] { return asked() == 1; }));
  EXPECT_TRUE(RunUntil([&] { return ReadBytes(pdf).find("%%EOF") != std::string::npos; }, 30s));
  ASSERT_TRUE(TriesGoOn(10));
  EXPECT_EQ(asked(), 1);
  EXPECT_EQ(view_->LocationURL(), site_->url("/print-tries.html"));
}

TEST_F(WebKitViewTest, StoppedPageShowsAnErrorPageAndTheViewLoadsAgain) {
  ASSERT_TRUE(Load(site_->url("/titled.html")));
  const int before = completed_;
  webkit_web_view_terminate_web_process(engine());
  ASSERT_TRUE(RunUntil([&] { return completed_ > before; }));

  EXPECT_EQ(view_->LocationURL(), site_->url("/titled.html"));
  EXPECT_TRUE(RunUntil([&] { return view_->LocationName() == "The page stopped"; }));

  ASSERT_TRUE(Load(site_->url("/untitled.html")));
  EXPECT_EQ(view_->LocationURL(), site_->url("/untitled.html"));
  EXPECT_EQ(PageText(), "No title here");
}

TEST_F(WebKitViewTest, KeepsCookiesAndCacheInTheDriveFolder) {
  ASSERT_TRUE(Load(site_->url("/cookie.html")));
  const fs::path windows = DriveCRoot() / "Windows";
  // The cookie file, made empty by the program before the engine opens it,
  // holds the page's cookie.
  EXPECT_TRUE(
      RunUntil([&] { return ReadBytes(windows / "Cookies" / "cookies.sqlite").find("visited") != std::string::npos; }));
  EXPECT_TRUE(RunUntil([&] { return fs::exists(windows / "Temporary Internet Files" / "WebKitCache"); }));
  // Only the user gets into the folders of the trail, whatever the umask
  // let through (the suite runs with none) and however the engine makes
  // what it keeps inside them.
  const fs::path cache = windows / "Temporary Internet Files";
  for (const fs::path& folder :
       {DriveCRoot().parent_path(), DriveCRoot(), windows, windows / "Cookies", cache, cache / "Site Data"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms(0700));
  }
  EXPECT_EQ(fs::status(windows / "Cookies" / "cookies.sqlite").permissions(), fs::perms(0600));
}

// A certificate the computer does not trust: the page says why and offers
// no way past it.
TEST_F(WebKitViewTest, RefusedCertificateShowsWhy) {
  const fs::path certificate = site_->scratch() / "tls" / "cert.pem";
  const fs::path key = site_->scratch() / "tls" / "key.pem";
  fs::create_directories(certificate.parent_path());
  std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" +
                        key.string() + "' -out '" + certificate.string() + "'";
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = -1;
  bool made = g_spawn_command_line_sync(command.c_str(), &out, &err, &status, nullptr) && status == 0;
  g_free(out);
  g_free(err);
  if (!made) GTEST_SKIP() << "openssl cannot make a test certificate";
  HttpServer secure(site_->folder(), test_support::TlsFiles{certificate, key});

  ASSERT_TRUE(Load(secure.url("/titled.html")));
  EXPECT_EQ(view_->LocationURL(), secure.url("/titled.html"));
  EXPECT_TRUE(RunUntil([&] { return view_->LocationName() == "Secure connection refused"; }));
  EXPECT_NE(PageText().find("not signed by an authority this computer trusts"), std::string::npos);
  EXPECT_FALSE(secure.requested("/titled.html"));
}

}  // namespace
}  // namespace veloxa
