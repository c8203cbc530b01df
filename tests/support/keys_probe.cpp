// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/keys_probe.h"

#include "support/run_until.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace veloxa::keys_test {

namespace fs = std::filesystem;

pid_t Spawn(const std::vector<std::string>& args, int keep_fd, bool quiet) {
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

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGCONT);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

std::vector<unsigned long> Longs(Display* d, Window w, const char* property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, Intern(d, property), 0, 4096, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      actual == type && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

bool WindowManagerRuns(Display* d) {
  auto check = Longs(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !check.empty() && Longs(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
}

PrivateDisplay::PrivateDisplay(bool window_manager) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  xvfb_ = Spawn(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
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

PrivateDisplay::~PrivateDisplay() {
  XCloseDisplay(display_);
  Stop(openbox_);
  Stop(xvfb_);
}

Window WindowOfPid(Display* d, pid_t pid, Window from) {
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

std::string TitleOf(Display* d, Window w) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, w, Intern(d, property), 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    std::string title = data && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : "";
    if (data) XFree(data);
    if (!title.empty()) return title;
  }
  return "";
}

Window WindowWithTitle(Display* d, const std::string& title, Window from) {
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

const char* NameOf(Program program) {
  switch (program) {
    case Program::kGtk:
      return "GTK probe";
    case Program::kTk:
      return "Tk";
    default:
      return "xterm";
  }
}

Probe::Probe(const std::string& title, Program program, int delay_ms) : title_(title), program_(program) {
  static int serial = 0;
  log_ = fs::temp_directory_path() / ("probe-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".log");
  std::ofstream(log_).flush();
  switch (program) {
    case Program::kGtk:
      pid_ = Spawn({VELOXA_KEY_PROBE, title, log_.string(), std::to_string(delay_ms)});
      break;
    case Program::kTk:
      pid_ = Spawn({"python3", VELOXA_TK_PROBE, title, log_.string()});
      break;
    case Program::kXterm:
      pid_ = Spawn({"xterm", "-u8", "-T", title, "-geometry", "80x24", "-e", VELOXA_BYTE_RECORDER, log_.string()}, -1,
                   true);
      break;
  }
}

Probe::~Probe() { Stop(pid_); }

void Probe::Kill() { kill(pid_, SIGKILL); }

Window Probe::WaitForWindow(Display* d) const {
  Window w = None;
  fs::path ready = log_.string() + ".ready";
  test_support::RunUntil(
      [&] {
        if (program_ == Program::kGtk) return (w = WindowOfPid(d, pid_)) != None;
        return fs::exists(ready) && (w = WindowWithTitle(d, title_)) != None;
      },
      20s);
  return w;
}

std::vector<KeyRecord> Probe::Keys() const {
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

std::string Probe::TextOnceArrived(const std::string& expected, std::chrono::milliseconds timeout) const {
  test_support::RunUntil([&] { return Text().size() >= expected.size(); }, timeout);
  test_support::RunUntil([] { return false; }, 200ms);
  return Text();
}

bool IsModifierName(const std::string& name) {
  for (const char* m : {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Meta_L", "Meta_R", "Super_L",
                        "Super_R", "ISO_Level3_Shift", "Caps_Lock"}) {
    if (name == m) return true;
  }
  return false;
}

std::vector<std::string> Typed(const std::vector<KeyRecord>& keys) {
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

std::string Text(const std::vector<KeyRecord>& keys) {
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
std::string Probe::Text() const {
  if (program_ != Program::kXterm) return veloxa::keys_test::Text(Keys());
  std::string bytes;
  std::ifstream in(log_, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::replace(bytes.begin(), bytes.end(), '\r', '\n');
  return bytes;
}

std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

Window ClientWithTitle(Display* d, const std::string& title) {
  for (Window w : Longs(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
    if (TitleOf(d, w) == title) return w;
  }
  return None;
}

bool FocusIsIn(Display* d, Window window) {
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

std::string KeysDown(Display* d) {
  char keys[32];
  XQueryKeymap(d, keys);
  std::string down;
  for (int code = 0; code < 256; ++code) {
    if (keys[code / 8] & (1 << (code % 8))) down += std::to_string(code) + " ";
  }
  return down;
}

std::vector<KeySym> CoreKeymap(Display* d) {
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(d, &min, &max);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(min), max - min + 1, &per);
  std::vector<KeySym> out(syms, syms + (max - min + 1) * per);
  XFree(syms);
  return out;
}

int FreeKeycodes(Display* d) {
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

bool HasState(Display* d, Window w, const char* state) {
  auto states = Longs(d, w, "_NET_WM_STATE", XA_ATOM);
  return std::find(states.begin(), states.end(), Intern(d, state)) != states.end();
}

long WmState(Display* d, Window w) {
  Atom wm_state = Intern(d, "WM_STATE");
  auto state = Longs(d, w, "WM_STATE", wm_state);
  return state.empty() ? -1 : static_cast<long>(state[0]);
}

int Zombies() {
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
