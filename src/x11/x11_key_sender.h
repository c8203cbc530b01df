// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types the keys of successive calls into the focused window, in the order
// the calls came, a stretch at a time from the GLib main loop: a call that
// does not wait returns at once, and the windows stay drawn while keys go
// out or while a call waits.
//
// A run is the keys of calls queued one behind the other. It goes to the
// window that had the keyboard focus when it began, and only there: before
// each stretch the focus is checked (see X11Typist::Send), and when it has
// left, the run stops and the keys still queued are dropped. A call for a
// client's windows alone stops the run, too, when the run's window is not
// one of that client's.
//
// Keys go out as fast as the X server takes them. Into a window that
// answers pings a ping follows each stretch, and no more than a bound of
// keys is ahead of the last answer; a window that answers none for five
// seconds ends the run. Keys typed with bound keycodes settle as
// KeyBindings says; a stretch that needs a keycode not settled yet waits.
#include "core/key_string.h"
#include "x11/x11_connection.h"
#include "x11/x11_key_bindings.h"
#include "x11/x11_key_plan.h"
#include "x11/x11_keymap.h"
#include "x11/x11_windows.h"
// Xlib's Status macro would hide ours: X headers go above this line.
#undef Status
#include "core/status.h"
#include "x11/keystrokes.h"

#include <glib.h>
#include <sigc++/connection.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veloxa {

class X11Typist;

class X11KeySender {
 public:
  struct EventSource;

  // x must be ok().
  explicit X11KeySender(const X11Connection& x);
  // Waits a few seconds at most for bound keycodes to settle, without the
  // main loop, and empties those that did.
  ~X11KeySender();
  X11KeySender(const X11KeySender&) = delete;
  X11KeySender& operator=(const X11KeySender&) = delete;

  // Queues the keys behind those of earlier calls. Without wait it returns
  // once the first stretch has gone out, with an error only where one is
  // known by then. With wait it runs the main loop until the window has
  // taken the keys (for a window that cannot confirm: until the X server
  // has handed them to it), or the run has failed. With client, the keys go
  // only to that client's windows.
  TypedKeys Send(std::vector<KeyAction> actions, bool wait, const std::optional<ClientProgram>& client = {});
  // Runs the main loop until every key queued has gone out; the error of a
  // run that failed meanwhile.
  Status Flush();

 private:
  struct Outcome {
    bool done = false;
    TypedKeys keys;
  };
  struct Job {
    std::vector<KeyAction> actions;
    bool wait;
    std::optional<ClientProgram> client;
    std::shared_ptr<Outcome> outcome;
    std::optional<KeyPlanner> planner;
    KeyUse last;         // where the window must have got to when it has taken this call's keys
    unsigned slice = 0;  // the stretch the planner last resumed in
  };
  enum class Next { kGoOn, kSliceOver, kWait };

  void Pump();
  Next Step(std::optional<X11Typist>& typist, KeyClock::time_point slice_end);
  bool Start(Job& job);
  Next SendStretch(Job& job, std::optional<X11Typist>& typist);
  bool BindUpcoming(Job& job, KeyClock::time_point now);
  Next WaitForKeycodes(Job& job, KeyTarget& target, KeyClock::time_point now);
  void BeginStretch(Job& job, std::optional<X11Typist>& typist, std::vector<KeyEvent>& events);
  void NoteSent(Job& job, KeyTarget& target, const std::vector<KeyEvent>& events, std::size_t taps,
                KeyClock::time_point now);
  Next Complete(Job& job);
  bool WaitForAnswer(KeyTarget& target, const char* message);
  void Ping(KeyTarget& target);
  void ReadEvents();
  void Fail(const std::string& message);
  void Schedule(bool more_now);
  void RestoreIdleKeys(KeyClock::duration keep);
  std::shared_ptr<KeyTarget> TargetFor(Window window);
  bool OnWake();

  const X11Connection& x_;
  X11Keymap keymap_;
  KeyBindings bindings_;
  std::deque<Job> jobs_;
  std::map<Window, std::shared_ptr<KeyTarget>> targets_;
  Focus focus_;  // of the run
  std::shared_ptr<KeyTarget> target_;
  XkbStateRec state_{};  // at the start of the stretch
  unsigned slice_ = 0;
  long stamp_ = 0;
  // When the programs that cannot confirm have taken every key sent to
  // them: one of them may hold in one queue the keys of several of its
  // windows, so they count as one.
  KeyClock::time_point drained_{};
  bool pumping_ = false;
  bool watching_root_ = false;
  KeyClock::time_point last_progress_{};
  std::optional<KeyClock::time_point> wait_until_;
  bool waits_for_answer_ = false;
  std::string failure_;
  GSource* events_ = nullptr;
  sigc::connection wake_;
};

}  // namespace veloxa
