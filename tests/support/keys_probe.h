#pragma once
// Helpers for the keystroke tests: a private X server (Xvfb, with openbox
// when asked) so that keyboard focus is ours alone, the programs that
// record the keys they get, and readers for what the server shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/run_until.h"

// Xlib last: its macros (Status, None, Bool) clash with other headers' names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace veloxa::keys_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts a process that the kernel ends when this test process ends, even
// by a crash, so no server or probe outlives a failed run.
inline pid_t Spawn(const std::vector<std::string>& args, int keep_fd = -1, bool quiet = false) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t parent = getpid();
  int null_fd = quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    if (quiet) {
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    if (keep_fd > 3) close_range(3, keep_fd - 1, 0);
    close_range(keep_fd < 3 ? 3 : keep_fd + 1, ~0U, 0);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (null_fd >= 0) close(null_fd);
  if (pid < 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

inline void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGCONT);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

inline Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

inline std::vector<unsigned long> Longs(Display* d, Window w, const char* property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, Intern(d, property), 0, 4096, False, type, &actual, &format, &count,
                         &after, &data) == Success &&
      actual == type && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

inline bool WindowManagerRuns(Display* d) {
  auto check = Longs(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !check.empty() && Longs(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

// An Xvfb of our own, with openbox on it when asked. DISPLAY names it for
// this process and everything it starts.
class PrivateDisplay {
 public:
  explicit PrivateDisplay(bool window_manager) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset"},
                  fds[1], true);
    close(fds[1]);
    std::string number;
    char c = 0;
    pollfd pfd{fds[0], POLLIN, 0};
    while (poll(&pfd, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot open " + name_);
    if (window_manager) {
      openbox_ = Spawn({"openbox", "--sm-disable"}, -1, true);
      auto deadline = std::chrono::steady_clock::now() + 20s;
      while (!WindowManagerRuns(display_) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
      }
      if (!WindowManagerRuns(display_)) throw std::runtime_error("openbox did not start");
    }
  }
  ~PrivateDisplay() {
    XCloseDisplay(display_);
    Stop(openbox_);
    Stop(xvfb_);
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  Display* display() const { return display_; }
  bool window_manager() const { return openbox_ > 0; }

 private:
  pid_t xvfb_ = 0;
  pid_t openbox_ = 0;
  std::string name_;
  Display* display_ = nullptr;
};

struct KeyRecord {
  std::string name, mods, text;
};

// The first viewable window in the tree, depth first, whose _NET_WM_PID
// is pid: GTK also marks its unmapped group leader with the pid.
inline Window WindowOfPid(Display* d, pid_t pid, Window from = None) {
  if (from == None) from = DefaultRootWindow(d);
  auto pids = Longs(d, from, "_NET_WM_PID", XA_CARDINAL);
  XWindowAttributes attributes;
  if (!pids.empty() && static_cast<pid_t>(pids[0]) == pid && XGetWindowAttributes(d, from, &attributes) &&
      attributes.map_state == IsViewable) {
    return from;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (XQueryTree(d, from, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found == None; ++i) found = WindowOfPid(d, pid, children[i]);
  }
  if (children) XFree(children);
  return found;
}

// A window's title: _NET_WM_NAME, else WM_NAME.
inline std::string TitleOf(Display* d, Window w) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, Intern(d, property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    std::string title = data && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : "";
    if (data) XFree(data);
    if (!title.empty()) return title;
  }
  return "";
}

// The first viewable window in the tree, depth first, titled title.
inline Window WindowWithTitle(Display* d, const std::string& title, Window from = None) {
  if (from == None) from = DefaultRootWindow(d);
  XWindowAttributes attributes;
  if (TitleOf(d, from) == title && XGetWindowAttributes(d, from, &attributes) && attributes.map_state == IsViewable) {
    return from;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (XQueryTree(d, from, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found == None; ++i) found = WindowWithTitle(d, title, children[i]);
  }
  if (children) XFree(children);
  return found;
}

// The programs keys are typed into: our GTK key probe, which answers pings;
// a Tk text window and xterm running a byte recorder, which do not.
enum class Program { kGtk, kTk, kXterm };

inline const char* NameOf(Program program) {
  switch (program) {
    case Program::kGtk: return "GTK probe";
    case Program::kTk: return "Tk";
    default: return "xterm";
  }
}

// One of them on the private display, logging to a file of its own.
class Probe {
 public:
  // delay_ms: how long our probe takes over each key.
  explicit Probe(const std::string& title, Program program = Program::kGtk, int delay_ms = 0)
      : title_(title), program_(program) {
    static int serial = 0;
    log_ = fs::temp_directory_path() / ("probe-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".log");
    std::ofstream(log_).flush();
    switch (program) {
      case Program::kGtk:
        pid_ = Spawn({VELOXA_KEY_PROBE, title, log_.string(), std::to_string(delay_ms)});
        break;
      case Program::kTk: pid_ = Spawn({"python3", VELOXA_TK_PROBE, title, log_.string()}); break;
      case Program::kXterm:
        pid_ = Spawn({"xterm", "-u8", "-T", title, "-geometry", "80x24", "-e", VELOXA_BYTE_RECORDER, log_.string()},
                     -1, true);
        break;
    }
  }
  ~Probe() { Stop(pid_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  pid_t pid() const { return pid_; }
  Program program() const { return program_; }
  // Whether the program answers pings, so that a waiting call confirms.
  bool confirms() const { return program_ == Program::kGtk; }
  void Kill() { kill(pid_, SIGKILL); }

  // Tk and xterm are found by their title once they say they are ready,
  // our probe by its process, as two probes may share a title.
  Window WaitForWindow(Display* d) const {
    Window w = None;
    fs::path ready = log_.string() + ".ready";
    test_support::RunUntil([&] {
      if (program_ == Program::kGtk) return (w = WindowOfPid(d, pid_)) != None;
      return fs::exists(ready) && (w = WindowWithTitle(d, title_)) != None;
    }, 20s);
    return w;
  }

  std::vector<KeyRecord> Keys() const {
    std::vector<KeyRecord> keys;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
      KeyRecord r;
      std::istringstream fields(line);
      std::getline(fields, r.name, '\t');
      std::getline(fields, r.mods, '\t');
      std::getline(fields, r.text);
      keys.push_back(r);
    }
    return keys;
  }

  // What the keys wrote, Enter as "\n" and Tab as "\t".
  std::string Text() const;

  // Waits until at least as much text has arrived as expected holds, and a
  // moment longer for anything beyond it, then returns what arrived.
  std::string TextOnceArrived(const std::string& expected, std::chrono::milliseconds timeout = 20s) const {
    test_support::RunUntil([&] { return Text().size() >= expected.size(); }, timeout);
    test_support::RunUntil([] { return false; }, 200ms);
    return Text();
  }

 private:
  std::string title_;
  Program program_;
  fs::path log_;
  pid_t pid_ = 0;
};

inline bool IsModifierName(const std::string& name) {
  for (const char* m : {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Meta_L",
                        "Meta_R", "Super_L", "Super_R", "ISO_Level3_Shift", "Caps_Lock"}) {
    if (name == m) return true;
  }
  return false;
}

// Each key other than a modifier as a user reads it: "ctrl+i" where Ctrl
// or Alt is held, else the character typed, else the key's name.
inline std::vector<std::string> Typed(const std::vector<KeyRecord>& keys) {
  std::vector<std::string> out;
  for (const KeyRecord& k : keys) {
    if (IsModifierName(k.name)) continue;
    bool ctrl = k.mods.find("ctrl") != std::string::npos;
    bool alt = k.mods.find("alt") != std::string::npos;
    bool shift = k.mods.find("shift") != std::string::npos;
    if (ctrl || alt) {
      out.push_back(std::string(ctrl ? "ctrl+" : "") + (alt ? "alt+" : "") + (shift ? "shift+" : "") + k.name);
    } else {
      out.push_back(k.text.empty() ? k.name : k.text);
    }
  }
  return out;
}

// The text that the keys wrote, Enter as "\n" and Tab as "\t".
inline std::string Text(const std::vector<KeyRecord>& keys) {
  std::string out;
  for (const KeyRecord& k : keys) {
    if (k.name == "Return") {
      out += '\n';
    } else if (k.name == "Tab") {
      out += '\t';
    } else if (!IsModifierName(k.name)) {
      out += k.text;
    }
  }
  return out;
}

// xterm passes the bytes on raw: Enter is a carriage return.
inline std::string Probe::Text() const {
  if (program_ != Program::kXterm) return veloxa::keys_test::Text(Keys());
  std::string bytes;
  std::ifstream in(log_, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::replace(bytes.begin(), bytes.end(), '\r', '\n');
  return bytes;
}

// "a", "b", ... one entry per UTF-8 character, as Typed shows them.
inline std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

// The window manager's client with that title, or None.
inline Window ClientWithTitle(Display* d, const std::string& title) {
  for (Window w : Longs(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
    if (TitleOf(d, w) == title) return w;
  }
  return None;
}

// Whether the keyboard focus is on window or inside it: under a window
// manager GTK puts it on a small child of its window.
inline bool FocusIsIn(Display* d, Window window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  while (focus != None && focus != PointerRoot && focus != window) {
    Window root, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, focus, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    focus = parent;
  }
  return focus == window;
}

// The keycodes the server holds down, as text; empty when none.
inline std::string KeysDown(Display* d) {
  char keys[32];
  XQueryKeymap(d, keys);
  std::string down;
  for (int code = 0; code < 256; ++code) {
    if (keys[code / 8] & (1 << (code % 8))) down += std::to_string(code) + " ";
  }
  return down;
}

inline std::vector<KeySym> CoreKeymap(Display* d) {
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
  std::vector<KeySym> out(syms, syms + (max - min + 1) * per);
  XFree(syms);
  return out;
}

inline int FreeKeycodes(Display* d) {
  int min = 0, max = 0, per = 0, free = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
  for (int k = 0; k <= max - min; ++k) {
    bool empty = true;
    for (int j = 0; j < per; ++j) empty = empty && syms[k * per + j] == NoSymbol;
    free += empty;
  }
  XFree(syms);
  return free;
}

inline bool HasState(Display* d, Window w, const char* state) {
  auto states = Longs(d, w, "_NET_WM_STATE", XA_ATOM);
  return std::find(states.begin(), states.end(), Intern(d, state)) != states.end();
}

inline long WmState(Display* d, Window w) {
  Atom wm_state = Intern(d, "WM_STATE");
  auto state = Longs(d, w, "WM_STATE", wm_state);
  return state.empty() ? -1 : static_cast<long>(state[0]);
}

// Processes of ours that ended and were not reaped.
inline int Zombies() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    zombies += state == 'Z' && parent == getpid();
  }
  return zombies;
}

}  // namespace veloxa::keys_test
