// The keystroke and window services and the program starter, on a private
// display of the test's own. CTest runs this file twice: bare, where windows
// are raised and focused directly, and with VELOXA_TEST_WINDOW_MANAGER set,
// under openbox, where activation goes through _NET_ACTIVE_WINDOW and
// keep-above and minimizing through the manager. The cases at the end hold
// only under a window manager.
#include "core/drive_c.h"
#include "core/key_string.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include "support/keys_probe.h"
#include "support/temp_dir.h"
#include <sys/stat.h>
#include <gdk/gdkx.h>

namespace veloxa::keys_test {

class KeysEnvironment : public testing::Environment {
 public:
  explicit KeysEnvironment(bool window_manager) : window_manager_(window_manager) {}

  void SetUp() override {
    display_ = std::make_unique<PrivateDisplay>(window_manager_);
    gdk_set_allowed_backends("x11");
    static int argc = 1;
    static char name[] = "keys_test";
    static char* args[] = {name, nullptr};
    static char** argv = args;
    static Gtk::Main kit(argc, argv);
  }
  void TearDown() override { display_.reset(); }

  static Display* display() { return display_->display(); }
  static bool window_manager() { return display_->window_manager(); }

 private:
  bool window_manager_;
  static inline std::unique_ptr<PrivateDisplay> display_;
};

class KeysTest : public testing::Test {
 protected:
  Display* x_ = KeysEnvironment::display();
  X11Keystrokes keys_;

  // A window that has just appeared may not be in the window manager's
  // list yet: activation is retried for a while.
  bool ActivateSoon(const std::string& title) {
    return test_support::RunUntil([&] { return keys_.ActivateWindowByTitle(title); }, 15s);
  }

  // Waits for probe's window, makes it the active one and checks that the
  // focus is there.
  void Activate(const Probe& probe, const std::string& title) {
    Window window = probe.WaitForWindow(x_);
    ASSERT_NE(window, None);
    ASSERT_TRUE(ActivateSoon(title));
    ASSERT_TRUE(FocusIsIn(x_, window));
  }

  void Send(const std::string& keys, bool wait = false) {
    auto status = keys_.SendKeyString(keys, wait);
    ASSERT_TRUE(status.ok()) << keys << ": " << status.error();
  }
};

TEST_F(KeysTest, ActivatesTheWindowWithTheExactTitleOnly) {
  Probe two_blanks("America  Online");
  Probe one_blank("America Online");
  Window two = two_blanks.WaitForWindow(x_), one = one_blank.WaitForWindow(x_);

  ASSERT_TRUE(ActivateSoon("America  Online"));
  EXPECT_TRUE(FocusIsIn(x_, two));
  Send("a", true);
  ASSERT_TRUE(ActivateSoon("America Online"));
  EXPECT_TRUE(FocusIsIn(x_, one));
  Send("b", true);

  EXPECT_EQ(Text(two_blanks.Keys()), "a");
  EXPECT_EQ(Text(one_blank.Keys()), "b");
}

TEST_F(KeysTest, NearMissTitlesActivateNothingAndSendNothing) {
  Probe probe("America  Online");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "America  Online"));
  for (const char* near_miss : {"America Online", "america  online", "AMERICA  ONLINE", "America  Online ",
                                " America  Online", "America  Onlin", "America\xc2\xa0 Online", ""}) {
    EXPECT_FALSE(keys_.ActivateWindowByTitle(near_miss)) << "\"" << near_miss << "\"";
  }
  EXPECT_FALSE(keys_.ActivateWindowByTitle("No such window"));
  Send("", true);
  EXPECT_TRUE(probe.Keys().empty());
}

TEST_F(KeysTest, FallsBackToWmNameReadAsLatin1) {
  Window window = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 10, 10, 200, 100, 0, 0, 0);
  XStoreName(x_, window, "Caf\xe9 window");
  XMapRaised(x_, window);
  XSync(x_, False);

  EXPECT_TRUE(ActivateSoon("Caf\xc3\xa9 window"));
  EXPECT_TRUE(FocusIsIn(x_, window));
  EXPECT_FALSE(keys_.ActivateWindowByTitle("Caf\xe9 window"));
  XDestroyWindow(x_, window);
  XSync(x_, False);
}

// Raises window the way the user would, through the window manager where
// one runs, until it is the topmost window.
void Raise(Display* x, Window window) {
  auto on_top = [&] {
    if (KeysEnvironment::window_manager()) {
      auto stacking = Longs(x, DefaultRootWindow(x), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
      return !stacking.empty() && stacking.back() == window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    bool top = count > 0 && children[count - 1] == window;
    if (children) XFree(children);
    return top;
  };
  ASSERT_TRUE(test_support::RunUntil([&] {
    if (KeysEnvironment::window_manager()) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = Intern(x, "_NET_ACTIVE_WINDOW");
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;
      XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
      XRaiseWindow(x, window);
    }
    XSync(x, False);
    return on_top();
  }, 15s));
}

TEST_F(KeysTest, TheTopmostOfSeveralMatchesWins) {
  Probe first("Twin"), second("Twin");
  Window windows[] = {first.WaitForWindow(x_), second.WaitForWindow(x_)};
  ASSERT_NE(windows[0], None);
  ASSERT_NE(windows[1], None);
  for (Window window : {windows[0], windows[1], windows[0]}) {
    ASSERT_NO_FATAL_FAILURE(Raise(x_, window));
    EXPECT_TRUE(keys_.ActivateWindowByTitle("Twin"));
    EXPECT_TRUE(FocusIsIn(x_, window));
  }
}

TEST_F(KeysTest, TheImSwitchScriptArrivesKeyForKey) {
  Probe client("America  Online");
  ASSERT_NO_FATAL_FAILURE(Activate(client, "America  Online"));
  for (const char* keys : {"{ENTER}", "X", "^(i)", "$IM_OFF", "{TAB}", "In process...", "^({ENTER})",
                           "{ENTER}", "^({F4})"}) {
    Send(keys);
  }
  Send("", true);

  std::vector<std::string> expected = {"Return", "X", "ctrl+i"};
  for (const std::string& c : Characters("$IM_OFF")) expected.push_back(c);
  expected.push_back("Tab");
  for (const std::string& c : Characters("In process...")) expected.push_back(c);
  for (const char* key : {"ctrl+Return", "Return", "ctrl+F4"}) expected.push_back(key);
  EXPECT_EQ(Typed(client.Keys()), expected);
  EXPECT_EQ(KeysDown(x_), "");
}

TEST_F(KeysTest, TheMailScriptArrivesKeyForKey) {
  Probe client("America  Online");
  ASSERT_NO_FATAL_FAILURE(Activate(client, "America  Online"));
  const std::string to = "jürgen@example.org", subject = "Größe: 5 €", message = "Hallo Ü!\r\nZeile 2";
  Send("{ENTER}");
  Send("X");
  Send("^(m)", true);
  for (const std::string& keys : {to, std::string("{TAB 2}"), subject, std::string("{TAB}"), message,
                                  std::string("^({ENTER})")}) {
    Send(keys);
  }
  Send("", true);

  std::vector<std::string> expected = {"Return", "X", "ctrl+m"};
  for (const std::string& c : Characters(to)) expected.push_back(c);
  expected.insert(expected.end(), {"Tab", "Tab"});
  for (const std::string& c : Characters(subject)) expected.push_back(c);
  expected.push_back("Tab");
  for (const std::string& c : Characters("Hallo Ü!")) expected.push_back(c);
  expected.push_back("Return");
  for (const std::string& c : Characters("Zeile 2")) expected.push_back(c);
  expected.push_back("ctrl+Return");
  EXPECT_EQ(Typed(client.Keys()), expected);
  EXPECT_EQ(KeysDown(x_), "");
}

// Three stretches, each with its own characters outside the keyboard map;
// together they are more than the spare keycodes hold, so the text goes in
// batches of bindings.
std::string MixedText(std::size_t length) {
  std::vector<std::string> ascii;
  for (char c = ' '; c <= '~'; ++c) ascii.emplace_back(1, c);
  const char* extras[] = {"éèêàçñßüÜöÖäÄ€£¥øØåÅ", "αβγδεζηθΩΣΨжзийклмнЖЗИЙ", "漢字仮名€ÜΩЖ"};
  std::mt19937 random(20260101);
  std::string text;
  for (const char* extra : extras) {
    std::vector<std::string> alphabet = ascii;
    for (const std::string& c : Characters(extra)) alphabet.insert(alphabet.end(), 3, c);
    for (std::size_t n = 0; n < length / 3; ++n) {
      std::uint32_t pick = random() % 100;
      text += pick == 0 ? "\r\n" : pick == 1 ? "\r" : pick == 2 ? "\n" : alphabet[random() % alphabet.size()];
    }
  }
  return text;
}

std::string OneLineBreakEach(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST_F(KeysTest, ALongMixedTextArrivesExactlyAndTheKeymapIsPutBack) {
  Probe probe("Probe");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
  std::vector<KeySym> keymap = CoreKeymap(x_);
  std::string text = MixedText(2001);

  Send(EscapeKeyString(text), true);

  EXPECT_EQ(Text(probe.Keys()), OneLineBreakEach(text));
  EXPECT_EQ(CoreKeymap(x_), keymap);
  EXPECT_EQ(KeysDown(x_), "");
}

TEST_F(KeysTest, CapsLockDoesNotChangeTheCaseAndEndsAsTheKeysLeaveIt) {
  Probe probe("Probe");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
  auto caps_locked = [&] {
    XkbStateRec state{};
    XkbGetState(x_, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
  };
  XkbLockModifiers(x_, XkbUseCoreKbd, LockMask, LockMask);
  XSync(x_, False);

  Send("aB é", true);
  EXPECT_TRUE(caps_locked());
  Send("c{CAPSLOCK}D", true);
  EXPECT_FALSE(caps_locked());
  Send("eF", true);

  EXPECT_EQ(Text(probe.Keys()), "aB écDeF");
}

TEST_F(KeysTest, AnUnparsableKeyStringSendsNothing) {
  Probe probe("Probe");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
  auto status = keys_.SendKeyString("ab{TAB x}cd");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Key string: expected a count at character 8, found \"x\".");
  Send("", true);
  EXPECT_TRUE(probe.Keys().empty());
}

// A stopped program neither takes keys nor answers: waiting ends with an
// error after a bound, a call that needs a second batch of bindings stops
// there, and neither leaves a key held down.
TEST_F(KeysTest, AWindowThatStopsAnsweringEndsTheWaitAndLeavesNoKeyDown) {
  std::vector<KeySym> keymap = CoreKeymap(x_);
  {
    X11Keystrokes keys;
    Probe probe("Probe");
    ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
    kill(probe.pid(), SIGSTOP);

    auto waited = keys.SendKeyString("x", true);
    EXPECT_FALSE(waited.ok());
    EXPECT_NE(waited.error().find("3 seconds"), std::string::npos) << waited.error();

    std::string many = "+(";
    // Characters without case share keys, two to a key.
    for (int n = 0; n < 2 * FreeKeycodes(x_) + 5; ++n) {
      char utf8[8] = {};
      g_unichar_to_utf8(0x4E00 + n, utf8);
      many += utf8;
    }
    many += ")";
    auto halfway = keys.SendKeyString(many);
    EXPECT_FALSE(halfway.ok());
    EXPECT_EQ(KeysDown(x_), "");

    kill(probe.pid(), SIGCONT);
    auto answered = keys.SendKeyString("", true);
    EXPECT_TRUE(answered.ok()) << answered.error();
    EXPECT_EQ(Text(probe.Keys()).substr(0, 1), "x");
  }
  EXPECT_EQ(CoreKeymap(x_), keymap);
}

inline Window XidOf(Gtk::Window& window) { return gdk_x11_window_get_xid(window.get_window()->gobj()); }

TEST_F(KeysTest, MakeTopmostBeforeShowingKeepsTheWindowAbove) {
  Gtk::Window window;
  window.set_title("Topmost");
  keys_.MakeTopmost(window);
  window.show();
  ASSERT_TRUE(test_support::RunUntil([&] { return window.get_mapped(); }));
  EXPECT_TRUE(test_support::RunUntil([&] { return HasState(x_, XidOf(window), "_NET_WM_STATE_ABOVE"); }));
}


namespace {

testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new KeysEnvironment(std::getenv("VELOXA_TEST_WINDOW_MANAGER") != nullptr));

void WriteFile(const fs::path& file, const std::string& text, fs::perms perms) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, perms);
}

// A script that writes its own path, and whether it inherited descriptor
// 42, into marker.
std::string MarkerScript(const fs::path& marker) {
  return "#!/bin/sh\n"
         "if [ -e /proc/$$/fd/42 ]; then leaked=leaked; else leaked=clean; fi\n"
         "printf '%s %s\\n' \"$0\" \"$leaked\" > '" + marker.string() + ".tmp'\n"
         "mv '" + marker.string() + ".tmp' '" + marker.string() + "'\n";
}

class StartProgramTest : public KeysTest {
 protected:
  test_support::TempDir scratch_{"start program"};
  const fs::path& dir_ = scratch_.path();
};

TEST_F(StartProgramTest, APathWithBlanksQuotesAndShellSyntaxIsOneProgram) {
  fs::path program = dir_ / "it's \"my\" prog; $(touch injected) `touch injected` & echo.sh";
  fs::path marker = dir_ / "ran";
  WriteFile(program, MarkerScript(marker), fs::perms::owner_all);
  int null_fd = open("/dev/null", O_RDONLY);
  ASSERT_EQ(dup2(null_fd, 42), 42);
  close(null_fd);

  auto status = keys_.StartProgram(program.string());
  close(42);
  ASSERT_TRUE(status.ok()) << status.error();
  ASSERT_TRUE(test_support::RunUntil([&] { return fs::exists(marker); }));
  EXPECT_EQ(test_support::ReadBytes(marker), program.string() + " clean\n");
  EXPECT_FALSE(fs::exists(dir_ / "injected"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
  EXPECT_TRUE(test_support::RunUntil([] { return Zombies() == 0; }));
}

TEST_F(StartProgramTest, ADriveLetterPathGoesThroughTheDriveFolder) {
  fs::path marker = dir_ / "ran from drive c";
  WriteFile(DriveCRoot() / "Program Files" / "Tool" / "run me.sh", MarkerScript(marker), fs::perms::owner_all);

  auto status = keys_.StartProgram("C:\\Program Files\\Tool\\run me.sh");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_TRUE(test_support::RunUntil([&] { return fs::exists(marker); }));
}

TEST_F(StartProgramTest, WhatIsNotAProgramIsAnErrorAndNothingRuns) {
  fs::path ran = dir_ / "ran anyway";
  std::string body = "touch '" + ran.string() + "'\n";
  WriteFile(dir_ / "notes.txt", body, fs::perms::owner_read | fs::perms::owner_write);
  WriteFile(dir_ / "no format", body, fs::perms::owner_all);
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{(dir_ / "missing").string(), "there is no such file"},
                        Case{(dir_ / "notes.txt").string(), "the file may not be run as a program"},
                        Case{(dir_ / "no format").string(), "the file is not a program"},
                        Case{dir_.string(), "the file may not be run as a program"}}) {
    auto status = keys_.StartProgram(c.path);
    EXPECT_FALSE(status.ok()) << c.path;
    EXPECT_EQ(status.error(), "Cannot start \"" + c.path + "\": " + c.reason + ".");
  }
  auto empty = keys_.StartProgram("");
  EXPECT_FALSE(empty.ok());
  EXPECT_FALSE(empty.error().empty());
  test_support::RunUntil([] { return false; }, 200ms);
  EXPECT_FALSE(fs::exists(ran));
}

TEST_F(KeysTest, ActivationRestoresAMinimizedWindow) {
  if (!KeysEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
  Probe probe("Probe");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
  Window window = probe.WaitForWindow(x_);
  XIconifyWindow(x_, window, DefaultScreen(x_));
  XSync(x_, False);
  ASSERT_TRUE(test_support::RunUntil([&] { return WmState(x_, window) == IconicState; }));

  EXPECT_TRUE(ActivateSoon("Probe"));
  EXPECT_EQ(WmState(x_, window), NormalState);
  EXPECT_TRUE(FocusIsIn(x_, window));
}

TEST_F(KeysTest, MakeTopmostOnAShownWindowKeepsItAboveWhereItIs) {
  if (!KeysEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
  Gtk::Window window;
  window.set_title("Shown first");
  window.set_default_size(300, 200);
  window.show();
  Window xid = None;
  ASSERT_TRUE(test_support::RunUntil([&] {
    return window.get_mapped() && WmState(x_, xid = XidOf(window)) == NormalState;
  }));
  auto geometry = [&] {
    Window child = None;
    int x = 0, y = 0;
    XTranslateCoordinates(x_, xid, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    XWindowAttributes attributes;
    XGetWindowAttributes(x_, xid, &attributes);
    return std::vector<int>{x, y, attributes.width, attributes.height};
  };
  test_support::RunUntil([] { return false; }, 300ms);
  std::vector<int> before = geometry();

  keys_.MakeTopmost(window);
  EXPECT_TRUE(test_support::RunUntil([&] { return HasState(x_, xid, "_NET_WM_STATE_ABOVE"); }));
  test_support::RunUntil([] { return false; }, 300ms);
  EXPECT_EQ(geometry(), before);
}

TEST_F(KeysTest, AStartedProgramsFirstWindowIsMinimized) {
  if (!KeysEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
  test_support::TempDir scratch("started probe");
  const fs::path& dir = scratch.path();
  fs::path script = dir / "start probe.sh";
  std::ofstream(script) << "#!/bin/sh\nexec '" VELOXA_KEY_PROBE "' 'Started probe' '" << (dir / "log").string()
                        << "'\n";
  fs::permissions(script, fs::perms::owner_all);

  auto status = keys_.StartProgram(script.string());
  ASSERT_TRUE(status.ok()) << status.error();
  Window window = None;
  EXPECT_TRUE(test_support::RunUntil([&] {
    window = ClientWithTitle(x_, "Started probe");
    return window != None && WmState(x_, window) == IconicState;
  }));
  auto pids = Longs(x_, window, "_NET_WM_PID", XA_CARDINAL);
  if (!pids.empty()) kill(static_cast<pid_t>(pids[0]), SIGTERM);
}

}  // namespace
}  // namespace veloxa::keys_test
