// SPDX-License-Identifier: GPL-3.0-or-later
// The keystroke and window services and the program starter, on a private
// display of the test's own. CTest runs this file twice: bare, where windows
// are raised and focused directly, and with VELOXA_TEST_WINDOW_MANAGER set,
// under openbox, where activation goes through _NET_ACTIVE_WINDOW and
// keep-above and minimizing through the manager. Keys go into our GTK probe
// and into programs we did not write, a Tk text window and xterm, which
// cannot tell when they have taken the keys. The cases at the end hold only
// under a window manager.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include "core/drive_c.h"
#include "core/key_string.h"
#include "fakes/fake_message_boxes.h"
#include "support/run_until.h"
#include "support/user_input.h"
#include "tools/form13.h"
#include "x11/x11_keystrokes.h"

#include <gtest/gtest.h>
#include <glibmm/main.h>
#include <glibmm/ustring.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with the names above.
#include "support/display_environment.h"
#include "support/temp_dir.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <gdk/gdkx.h>
// clang-format on

namespace veloxa::keys_test {

namespace fs = std::filesystem;

class KeysTest : public testing::Test {
 protected:
  Display* x_ = DisplayEnvironment::display();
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
    if (DisplayEnvironment::window_manager()) {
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
  ASSERT_TRUE(test_support::RunUntil(
      [&] {
        if (DisplayEnvironment::window_manager()) {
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
      },
      15s));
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
  for (const char* keys :
       {"{ENTER}", "X", "^(i)", "$IM_OFF", "{TAB}", "In process...", "^({ENTER})", "{ENTER}", "^({F4})"}) {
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
  for (const std::string& keys :
       {to, std::string("{TAB 2}"), subject, std::string("{TAB}"), message, std::string("^({ENTER})")}) {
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

// The keymap goes back while the program runs, once the window has taken
// the keys and the bindings have not been needed for a few seconds.
TEST_F(KeysTest, ALongMixedTextArrivesExactlyAndTheKeymapIsPutBack) {
  Probe probe("Probe");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
  std::vector<KeySym> keymap = CoreKeymap(x_);
  std::string text = MixedText(2001);

  Send(EscapeKeyString(text).keys, true);

  EXPECT_EQ(Text(probe.Keys()), OneLineBreakEach(text));
  EXPECT_EQ(KeysDown(x_), "");
  EXPECT_TRUE(test_support::RunUntil([&] { return CoreKeymap(x_) == keymap; }, 20s));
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

// The spare keycodes hold a letter and its upper case in each of their
// four layout groups.
int CasePairsTheSpareKeysHold(Display* x) { return 4 * FreeKeycodes(x); }

// A stopped program neither takes keys nor answers: a waiting call ends with
// an error once nothing has moved for a while; a call that needs keycodes
// bound for keys the program has not taken yet waits with no key held
// down, and the keymap goes back once the program has taken its keys.
TEST_F(KeysTest, AWindowThatStopsAnsweringEndsTheWaitAndLeavesNoKeyDown) {
  std::vector<KeySym> keymap = CoreKeymap(x_);
  {
    X11Keystrokes keys;
    Probe probe("Probe");
    ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
    kill(probe.pid(), SIGSTOP);

    auto waited = keys.SendKeyString("x", true);
    EXPECT_FALSE(waited.ok());
    EXPECT_NE(waited.error().find("did not confirm"), std::string::npos) << waited.error();

    std::string many = "+(";
    // Characters without case share a key's group, two to each of its four.
    for (int n = 0; n < 2 * CasePairsTheSpareKeysHold(x_) + 5; ++n) {
      char utf8[8] = {};
      g_unichar_to_utf8(0x4E00 + n, utf8);
      many += utf8;
    }
    many += ")";
    EXPECT_TRUE(keys.SendKeyString(many).ok());
    test_support::RunUntil([] { return false; }, 500ms);
    EXPECT_EQ(KeysDown(x_), "");

    kill(probe.pid(), SIGCONT);
    auto answered = keys.SendKeyString("", true);
    EXPECT_TRUE(answered.ok()) << answered.error();
    EXPECT_EQ(Text(probe.Keys()).substr(0, 1), "x");
  }
  EXPECT_EQ(CoreKeymap(x_), keymap);
}

// Keys into a program that takes its time over each one: a call that does
// not wait returns before the program has them, a call that waits lasts as
// long as the keys need, longer than the program may stay silent, and our
// own windows are drawn meanwhile.
TEST_F(KeysTest, AWaitLastsAsLongAsTheKeysNeedAndOurWindowsStayDrawn) {
  Gtk::Window window;
  window.set_accept_focus(false);
  window.set_default_size(200, 100);
  window.show();
  ASSERT_TRUE(test_support::RunUntil([&] { return window.get_mapped(); }));
  int draws = 0;
  auto count = window.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) { return ++draws, false; });
  auto redraw = Glib::signal_timeout().connect(
      [&] {
        window.queue_draw();
        return true;
      },
      50);

  Probe probe("Slow probe", Program::kGtk, 4);
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Slow probe"));
  std::string text;
  for (int n = 0; n < 1500; ++n) text += static_cast<char>('a' + n % 26);

  Send(text);
  EXPECT_LT(probe.Keys().size(), text.size());
  draws = 0;
  Send("", true);

  EXPECT_EQ(Text(probe.Keys()), text);
  EXPECT_GT(draws, 0);
  redraw.disconnect();
  count.disconnect();
}

constexpr Program kPrograms[] = {Program::kGtk, Program::kTk, Program::kXterm};

// Runs a program to its end; its exit status.
int RunToEnd(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int LockedGroup(Display* x) {
  XkbStateRec state{};
  XkbGetState(x, XkbUseCoreKbd, &state);
  return state.locked_group;
}

// Cases that load other keyboard layouts put the first group of the US one
// back.
class LayoutTest : public KeysTest {
 protected:
  void TearDown() override {
    RunToEnd({"setxkbmap", "-layout", "us"});
    XkbLockGroup(x_, XkbUseCoreKbd, 0);
    XSync(x_, False);
  }

  void SetLayout(const std::string& layouts) { ASSERT_EQ(RunToEnd({"setxkbmap", "-layout", layouts}), 0) << layouts; }
};

// The Write Mail window's texts: characters of the map and outside it, on
// the third level (AltGr) on some layouts, dead keys on others, and the
// key-string specials, escaped as the window escapes them.
struct Mail {
  std::string to = "jürgen@example.org";
  std::string subject = "Größe: 5 € [x] {y} ~z^ |\\ ´`";
  std::string message = "Hallo Ü!\r\nZeile 2: ç ñ ½ ß ø «»";

  std::vector<std::string> Calls() const {
    return {EscapeKeyString(to).keys, "{TAB 2}", EscapeKeyString(subject).keys, "{TAB}", EscapeKeyString(message).keys};
  }
  std::string OneCall() const {
    std::string keys;
    for (const std::string& call : Calls()) keys += call;
    return keys;
  }
  std::string Typed() const { return to + "\t\t" + subject + "\t" + OneLineBreakEach(message); }
};

class LayoutsTest : public LayoutTest, public testing::WithParamInterface<const char*> {};

// Into each program, the mail as one call and as the mail script's calls:
// keys bound for one call stay what they are while the next types.
TEST_P(LayoutsTest, TheMailArrivesExactInEveryProgram) {
  ASSERT_NO_FATAL_FAILURE(SetLayout(GetParam()));
  Mail mail;
  for (Program program : kPrograms) {
    std::string title = std::string(NameOf(program)) + " on " + GetParam();
    Probe probe(title, program);
    ASSERT_NO_FATAL_FAILURE(Activate(probe, title));
    Send(mail.OneCall());
    Send("{ENTER}");
    for (const std::string& call : mail.Calls()) Send(call);

    std::string expected = mail.Typed() + "\n" + mail.Typed();
    EXPECT_EQ(probe.TextOnceArrived(expected), expected) << title;
  }
  EXPECT_EQ(KeysDown(x_), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutsTest, testing::Values("us", "de", "fr"));

// Letters outside the US map, each with an upper case: Greek, Russian and
// Armenian, count of them in lower case.
std::string CasedLetters(std::size_t count) {
  std::vector<gunichar> letters;
  for (gunichar c = 0x03B1; c <= 0x03C9; ++c) {
    if (c != 0x03C2) letters.push_back(c);  // final sigma shares its upper case
  }
  for (gunichar c = 0x0430; c <= 0x044F; ++c) letters.push_back(c);
  letters.push_back(0x0451);
  for (gunichar c = 0x0561; c <= 0x0586; ++c) letters.push_back(c);
  if (count > letters.size()) throw std::invalid_argument("not that many letters");
  std::string text;
  for (std::size_t n = 0; n < count; ++n) {
    char utf8[8] = {};
    g_unichar_to_utf8(letters[n], utf8);
    text += utf8;
  }
  return text;
}

// A long run of one character outside the map, then more different ones
// than the spare keycodes hold: keycodes are bound anew while the program
// may still hold the earlier keys in its queue only once it has taken
// them, so nothing turns into a later character. Not into the Tk window:
// on a loaded machine it falls further behind than the margin allowed for
// a window that cannot confirm, and keys arrive wrong or not at all.
TEST_F(KeysTest, KeysTypedEarlierKeepTheirCharactersWhenTheirKeycodesAreBoundAgain) {
  const std::string run = [] {
    std::string ue;
    for (int n = 0; n < 100; ++n) ue += "ü";
    return ue;
  }();
  const std::string line = CasedLetters(95);
  ASSERT_GT(Characters(line).size(), static_cast<std::size_t>(CasePairsTheSpareKeysHold(x_)));
  for (Program program : {Program::kGtk, Program::kXterm}) {
    std::string title = std::string(NameOf(program)) + " rebinding";
    Probe probe(title, program);
    ASSERT_NO_FATAL_FAILURE(Activate(probe, title));
    Send(run);
    Send("ñññññ");
    Send(line);

    std::string expected = run + "ñññññ" + line;
    EXPECT_EQ(probe.TextOnceArrived(expected, 60s), expected) << title;
  }
}

// A program that cannot confirm reads none of its keys while a text goes
// out with as many letters outside the map as the spare keycodes hold,
// in both cases: the waiting call returns once the server has handed the
// program its keys, and once it reads them, every character is right, as
// no keycode was bound again under keys it had not read.
TEST_F(KeysTest, AProgramThatCannotConfirmReadsItsKeysLateAndGetsEveryCharacterRight) {
  std::string letters = CasedLetters(static_cast<std::size_t>(CasePairsTheSpareKeysHold(x_)));
  std::string text;
  for (const std::string& c : Characters(letters)) text += c + Glib::ustring(c).uppercase().raw();
  text += " " + letters;
  for (Program program : {Program::kXterm, Program::kTk}) {
    std::string title = std::string(NameOf(program)) + " stopped";
    Probe probe(title, program);
    ASSERT_NO_FATAL_FAILURE(Activate(probe, title));
    kill(probe.pid(), SIGSTOP);

    Send(EscapeKeyString(text).keys, true);
    kill(probe.pid(), SIGCONT);

    EXPECT_EQ(probe.TextOnceArrived(text), text) << title;
  }
}

// The window taking a long text is killed once its first keys have
// arrived, while the rest are on their way: the keys still to come are not
// typed into the window that has the focus next, nor into the one under
// the pointer, and the waiting call says why it ended.
TEST_F(KeysTest, KeysStopWhenTheirWindowClosesAndNoneReachTheWindowFocusedNext) {
  for (Program program : {Program::kGtk, Program::kXterm}) {
    Probe bystander("Bystander");
    Window bystander_window = bystander.WaitForWindow(x_);
    ASSERT_NE(bystander_window, None);
    XWarpPointer(x_, None, bystander_window, 0, 0, 0, 0, 20, 20);
    XSync(x_, False);
    Probe victim("Victim", program);
    ASSERT_NO_FATAL_FAILURE(Activate(victim, "Victim"));

    auto kill_soon = Glib::signal_timeout().connect([&] { return victim.Text().empty() || (victim.Kill(), false); }, 2);
    auto status = keys_.SendKeyString(std::string(200000, 'a'), true);
    EXPECT_FALSE(status.ok()) << NameOf(program);
    EXPECT_NE(status.error().find("closed"), std::string::npos) << status.error();
    test_support::RunUntil([] { return false; }, 500ms);
    EXPECT_EQ(bystander.Text(), "") << NameOf(program);
    EXPECT_EQ(KeysDown(x_), "");
    kill_soon.disconnect();
  }
}

class GroupsTest : public LayoutTest, public testing::WithParamInterface<std::pair<const char*, const char*>> {};

// With the second group locked, ASCII comes from the first group, all
// of its letters, more than there are free keycodes, and the second
// group's own letters from where they are; the group stays locked.
TEST_P(GroupsTest, TextOfEveryGroupArrivesWithTheSecondGroupLocked) {
  auto [layouts, letters] = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetLayout(layouts));
  XkbLockGroup(x_, XkbUseCoreKbd, 1);
  XSync(x_, False);
  const std::string text = std::string("The quick brown fox jumps over the lazy dog: 1234567890 @ [x] {y} ") + letters;
  for (Program program : kPrograms) {
    std::string title = std::string(NameOf(program)) + " on " + layouts;
    Probe probe(title, program);
    ASSERT_NO_FATAL_FAILURE(Activate(probe, title));
    Send(EscapeKeyString(text).keys);

    EXPECT_EQ(probe.TextOnceArrived(text), text) << title;
    EXPECT_EQ(LockedGroup(x_), 1) << title;
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupsTest,
                         testing::Values(std::pair("us,ru", "Привет, мир"), std::pair("de,gr", "Καλημέρα κόσμε")));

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

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new DisplayEnvironment("keys_test"));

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
         "printf '%s %s\\n' \"$0\" \"$leaked\" > '" +
         marker.string() +
         ".tmp'\n"
         "mv '" +
         marker.string() + ".tmp' '" + marker.string() + "'\n";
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

// PATH and the folder the program was started in, as a case sets them,
// put back at the end.
class StartedIn {
 public:
  StartedIn(const fs::path& folder, const std::string& path)
      : old_folder_(fs::current_path()), old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    fs::current_path(folder);
    setenv("PATH", path.c_str(), 1);
  }
  ~StartedIn() {
    fs::current_path(old_folder_);
    setenv("PATH", old_path_.c_str(), 1);
  }
  StartedIn(const StartedIn&) = delete;
  StartedIn& operator=(const StartedIn&) = delete;

 private:
  fs::path old_folder_;
  std::string old_path_;
};

TEST_F(StartProgramTest, OpenRunsABareNameFromPathAndRefusesWhatDeleteRefuses) {
  const fs::path start = dir_ / "start", bin = dir_ / "bin";
  const fs::path ran_in_start = dir_ / "ran in the start folder", ran_from_path = dir_ / "ran from PATH";
  WriteFile(start / "runme", MarkerScript(ran_in_start), fs::perms::owner_all);
  WriteFile(start / "sub" / "runme", MarkerScript(ran_in_start), fs::perms::owner_all);
  WriteFile(bin / "runme", MarkerScript(ran_from_path), fs::perms::owner_all);
  // The empty entry and "." name the start folder, as a shell reads them;
  // the system's folders follow for what the script itself runs.
  StartedIn started_in(start, ":.:" + bin.string() + ":/usr/bin:/bin");

  FakeMessageBoxes boxes;
  Form13 utilities({boxes, keys_});
  utilities.show();
  auto type_and_press = [&](Gtk::Button& reset, Gtk::Entry& box, const std::string& typed, Gtk::Button& button) {
    test_support::Click(reset, 10, 10);
    for (char c : typed) test_support::PressKey(box, gdk_unicode_to_keyval(static_cast<guint32>(c)));
    boxes.shown.clear();
    test_support::Click(button, 10, 10);
    return boxes.shown.size() == 1 ? boxes.shown[0].text : "";
  };
  for (const char* refused : {"sub/runme", "./runme", "start\\runme", "D:\\prog"}) {
    SCOPED_TRACE(refused);
    utilities.MultiPage1.set_current_page(0);
    const std::string delete_says =
        type_and_press(utilities.CommandButton2, utilities.TextBox1, refused, utilities.CommandButton1);
    utilities.MultiPage1.set_current_page(1);
    const std::string open_says =
        type_and_press(utilities.CommandButton4, utilities.TextBox2, refused, utilities.CommandButton3);
    EXPECT_FALSE(open_says.empty());
    EXPECT_EQ(open_says, delete_says);
  }
  EXPECT_TRUE(fs::exists(start / "runme"));

  EXPECT_EQ(type_and_press(utilities.CommandButton4, utilities.TextBox2, "runme", utilities.CommandButton3), "");
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_TRUE(test_support::RunUntil([&] { return fs::exists(ran_from_path); }));
  EXPECT_EQ(test_support::ReadBytes(ran_from_path), (bin / "runme").string() + " clean\n");
  test_support::RunUntil([] { return false; }, 200ms);
  EXPECT_FALSE(fs::exists(ran_in_start));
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
  for (const Case& c : {Case{(dir_ / "missing").string(), "it does not exist"},
                        Case{(dir_ / "notes.txt").string(), "it may not be run as a program"},
                        Case{(dir_ / "no format").string(), "it is not a program"},
                        Case{dir_.string(), "it may not be run as a program"}}) {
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
  if (!DisplayEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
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
  if (!DisplayEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
  Gtk::Window window;
  window.set_title("Shown first");
  window.set_default_size(300, 200);
  window.show();
  Window xid = None;
  ASSERT_TRUE(
      test_support::RunUntil([&] { return window.get_mapped() && WmState(x_, xid = XidOf(window)) == NormalState; }));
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
  if (!DisplayEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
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

// Sends a client message to the root window, as a pager does.
void SendToRoot(Display* x, Window window, const char* message, long first) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(x, message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(x, False);
}

long CurrentDesktop(Display* x) {
  auto current = Longs(x, DefaultRootWindow(x), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  return current.empty() ? -1 : static_cast<long>(current[0]);
}

TEST_F(KeysTest, AWindowOnAnotherDesktopIsActivatedAndTakesTheKeys) {
  if (!DisplayEnvironment::window_manager()) GTEST_SKIP() << "needs a window manager";
  Probe probe("Elsewhere");
  Window window = probe.WaitForWindow(x_);
  ASSERT_NE(window, None);
  ASSERT_TRUE(test_support::RunUntil([&] { return ClientWithTitle(x_, "Elsewhere") == window; }));
  SendToRoot(x_, window, "_NET_WM_DESKTOP", 1);
  SendToRoot(x_, DefaultRootWindow(x_), "_NET_CURRENT_DESKTOP", 0);
  ASSERT_TRUE(test_support::RunUntil([&] {
    auto desktop = Longs(x_, window, "_NET_WM_DESKTOP", XA_CARDINAL);
    XWindowAttributes attributes;
    XGetWindowAttributes(x_, window, &attributes);
    return !desktop.empty() && desktop[0] == 1 && CurrentDesktop(x_) == 0 && attributes.map_state != IsViewable;
  }));

  EXPECT_TRUE(keys_.ActivateWindowByTitle("Elsewhere"));
  EXPECT_EQ(CurrentDesktop(x_), 1);
  EXPECT_TRUE(FocusIsIn(x_, window));
  Send("on desktop 2", true);
  EXPECT_EQ(Text(probe.Keys()), "on desktop 2");
  SendToRoot(x_, DefaultRootWindow(x_), "_NET_CURRENT_DESKTOP", 0);
}

}  // namespace
}  // namespace veloxa::keys_test
