// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the keystroke tests: a private X server (Xvfb, with openbox
// when asked) so that keyboard focus is ours alone, the programs that
// record the keys they get, and readers for what the server shows.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Xlib last: its macros (Status, None, Bool) clash with other headers' names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace veloxa::keys_test {

using namespace std::chrono_literals;

// Starts a process that the kernel ends when this test process ends, even
// by a crash, so no server or probe outlives a failed run.
pid_t Spawn(const std::vector<std::string>& args, int keep_fd = -1, bool quiet = false);
void Stop(pid_t& pid);

Atom Intern(Display* d, const char* name);
std::vector<unsigned long> Longs(Display* d, Window w, const char* property, Atom type);
bool WindowManagerRuns(Display* d);

// An Xvfb of our own, with openbox on it when asked. DISPLAY names it for
// this process and everything it starts.
class PrivateDisplay {
 public:
  explicit PrivateDisplay(bool window_manager);
  ~PrivateDisplay();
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
Window WindowOfPid(Display* d, pid_t pid, Window from = None);
// A window's title: _NET_WM_NAME, else WM_NAME.
std::string TitleOf(Display* d, Window w);
// The first viewable window in the tree, depth first, titled title.
Window WindowWithTitle(Display* d, const std::string& title, Window from = None);

// The programs keys are typed into: our GTK key probe, which answers pings;
// a Tk text window and xterm running a byte recorder, which do not.
enum class Program { kGtk, kTk, kXterm };

const char* NameOf(Program program);

// One of them on the private display, logging to a file of its own.
class Probe {
 public:
  // delay_ms: how long our probe takes over each key.
  explicit Probe(const std::string& title, Program program = Program::kGtk, int delay_ms = 0);
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  pid_t pid() const { return pid_; }
  Program program() const { return program_; }
  // Whether the program answers pings, so that a waiting call confirms.
  bool confirms() const { return program_ == Program::kGtk; }
  void Kill();

  // Tk and xterm are found by their title once they say they are ready,
  // our probe by its process, as two probes may share a title.
  Window WaitForWindow(Display* d) const;

  std::vector<KeyRecord> Keys() const;

  // What the keys wrote, Enter as "\n" and Tab as "\t".
  std::string Text() const;

  // Waits until at least as much text has arrived as expected holds, and a
  // moment longer for anything beyond it, then returns what arrived.
  std::string TextOnceArrived(const std::string& expected, std::chrono::milliseconds timeout = 20s) const;

 private:
  std::string title_;
  Program program_;
  std::filesystem::path log_;
  pid_t pid_ = 0;
};

bool IsModifierName(const std::string& name);
// Each key other than a modifier as a user reads it: "ctrl+i" where Ctrl
// or Alt is held, else the character typed, else the key's name.
std::vector<std::string> Typed(const std::vector<KeyRecord>& keys);
// The text that the keys wrote, Enter as "\n" and Tab as "\t".
std::string Text(const std::vector<KeyRecord>& keys);
// "a", "b", ... one entry per UTF-8 character, as Typed shows them.
std::vector<std::string> Characters(const std::string& text);

// The window manager's client with that title, or None.
Window ClientWithTitle(Display* d, const std::string& title);
// Whether the keyboard focus is on window or inside it: under a window
// manager GTK puts it on a small child of its window.
bool FocusIsIn(Display* d, Window window);
// The keycodes the server holds down, as text; empty when none.
std::string KeysDown(Display* d);
std::vector<KeySym> CoreKeymap(Display* d);
int FreeKeycodes(Display* d);
bool HasState(Display* d, Window w, const char* state);
long WmState(Display* d, Window w);
// Processes of ours that ended and were not reaped.
int Zombies();

}  // namespace veloxa::keys_test
