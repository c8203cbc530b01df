// SPDX-License-Identifier: GPL-3.0-or-later
// gtkmm must come before Xlib.
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include <glibmm/main.h>

#include <X11/XKBlib.h>
#include <poll.h>

#include "x11/x11_error_trap.h"
#include "x11/x11_ping.h"
#include "x11/x11_typist.h"
#include "x11/x11_key_sender.h"

#include <algorithm>
// clang-format on

namespace veloxa {
namespace {

using namespace std::chrono_literals;

// Sending before the main loop gets its turn again.
constexpr auto kSlice = 8ms;
// Taps under one server grab, followed by one ping.
constexpr std::size_t kChunkTaps = 64;
// Taps whose missing keys are bound together, in one map change.
constexpr std::size_t kLookAhead = 512;
// Keys sent to a window that answers pings, ahead of its last answer.
constexpr std::uint64_t kMaxUnanswered = 1024;
constexpr auto kStall = 5s;
constexpr auto kKeepBindings = 2s;
constexpr auto kExitWait = 3s;

constexpr const char* kNoFocus = "No window has the keyboard focus to take the keys.";
constexpr const char* kClosed = "The window that was taking the keys has closed; not all of them were typed.";
constexpr const char* kClosedBeforeTaken = "The window closed before it had taken all the keys.";
constexpr const char* kLostFocus =
    "The keyboard focus left the window that was taking the keys; not all of them were typed.";
constexpr const char* kStopped = "The window stopped taking keys; not all of them were typed.";
constexpr const char* kNotConfirmed = "The window did not confirm within 5 seconds that it took the keys.";
constexpr const char* kCannotBind = "Cannot bind keys for the characters outside the keyboard map.";
constexpr const char* kEnded = "The keystroke service ended before all keys were typed.";

std::string ForeignFocus(const X11Connection& x, const ClientProgram& client) {
  return "The keyboard focus is on " + DescribeFocus(x) + ", which is not a window of \"" + client.title +
         "\": the keys stopped there.";
}

void Earliest(std::optional<KeyClock::time_point>& at, KeyClock::time_point t) {
  if (!at || t < *at) at = t;
}

}  // namespace

// Our connection's events in the main loop. Xlib reads events into its own
// queue during any round trip, after which the socket has nothing to read:
// the source looks at that queue as well, as GDK's does.
struct X11KeySender::EventSource {
  GSource source;
  GPollFD fd;
  X11KeySender* sender;

  static gboolean Prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return Queued(source);
  }
  static gboolean Check(GSource* source) { return (Of(source)->fd.revents & G_IO_IN) || Queued(source); }
  static gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
    Of(source)->sender->Pump();
    return G_SOURCE_CONTINUE;
  }
  static bool Queued(GSource* source) { return XEventsQueued(Of(source)->sender->x_.display(), QueuedAlready) > 0; }
  static EventSource* Of(GSource* source) { return reinterpret_cast<EventSource*>(source); }
};

namespace {
GSourceFuncs kEventSourceFuncs = {&X11KeySender::EventSource::Prepare,
                                  &X11KeySender::EventSource::Check,
                                  &X11KeySender::EventSource::Dispatch,
                                  nullptr,
                                  nullptr,
                                  nullptr};
}  // namespace

X11KeySender::X11KeySender(const X11Connection& x) : x_(x), keymap_(x.display()) {
  GSource* source = g_source_new(&kEventSourceFuncs, sizeof(EventSource));
  auto* events = EventSource::Of(source);
  events->sender = this;
  events->fd = {ConnectionNumber(x.display()), G_IO_IN, 0};
  g_source_add_poll(source, &events->fd);
  g_source_attach(source, nullptr);
  events_ = source;
}

X11KeySender::~X11KeySender() {
  g_source_destroy(events_);
  g_source_unref(events_);
  wake_.disconnect();
  Fail(kEnded);
  Display* display = x_.display();
  X11ErrorTrap trap(display);
  X11Typist::Unguard(display, focus_);
  auto give_up = KeyClock::now() + kExitWait;
  for (;;) {
    ReadEvents();
    RestoreIdleKeys(0s);
    auto now = KeyClock::now();
    if (bindings_.empty() || now >= give_up) break;
    auto next = std::min(give_up, bindings_.NextSettle(now).value_or(now + 50ms));
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
  }
  if (watching_root_) XSelectInput(display, x_.root(), NoEventMask);
  XFlush(display);
}

TypedKeys X11KeySender::Send(std::vector<KeyAction> actions, bool wait, const std::optional<ClientProgram>& client) {
  auto outcome = std::make_shared<Outcome>();
  outcome->keys.total = static_cast<std::size_t>(std::count_if(actions.begin(), actions.end(), [](const KeyAction& a) {
    return a.kind == KeyAction::Kind::kChar || a.kind == KeyAction::Kind::kKey;
  }));
  if (actions.empty() && !wait) return outcome->keys;
  jobs_.push_back({std::move(actions), wait, client, outcome, std::nullopt, {}, 0});
  Pump();
  if (!wait) return outcome->keys;
  // The main loop keeps the windows drawn, and answers pings to our own.
  while (!outcome->done) g_main_context_iteration(nullptr, TRUE);
  return outcome->keys;
}

Status X11KeySender::Flush() {
  failure_.clear();
  while (!jobs_.empty()) g_main_context_iteration(nullptr, TRUE);
  return failure_.empty() ? Status::Ok() : Status::Error(failure_);
}

void X11KeySender::Pump() {
  if (pumping_) return;
  pumping_ = true;
  X11ErrorTrap trap(x_.display());
  ReadEvents();
  std::optional<X11Typist> typist;
  auto slice_end = KeyClock::now() + kSlice;
  Next next = Next::kGoOn;
  while (!jobs_.empty() && next != Next::kSliceOver) {
    wait_until_.reset();
    waits_for_answer_ = false;
    next = Step(typist, slice_end);
    if (next != Next::kWait) continue;
    // Answers may have come in while we asked the server for something.
    if (XEventsQueued(x_.display(), QueuedAlready) == 0) break;
    ReadEvents();
    next = Next::kGoOn;
  }
  if (typist && !jobs_.empty()) {
    Job& job = jobs_.front();
    if (job.planner && !job.planner->done() && job.slice == slice_) {
      std::vector<KeyEvent> events;
      job.planner->Pause(events);
      typist->Send(events, focus_);
    }
  }
  typist.reset();
  if (jobs_.empty()) {
    X11Typist::Unguard(x_.display(), focus_);
    focus_ = {};
    target_.reset();
    // A window is forgotten only once it has taken every key: the keys of a
    // later run queue up behind those still waiting.
    auto now = KeyClock::now();
    std::erase_if(targets_, [now](const auto& t) {
      const KeyTarget& target = *t.second;
      return target.gone || (target.pings.empty() && (target.confirms ? target.taken >= target.sent
                                                                      : now >= target.drained + kUnconfirmedMargin));
    });
    RestoreIdleKeys(kKeepBindings);
  }
  Schedule(next == Next::kSliceOver);
  pumping_ = false;
}

X11KeySender::Next X11KeySender::Step(std::optional<X11Typist>& typist, KeyClock::time_point slice_end) {
  Job& job = jobs_.front();
  if (!job.planner && !Start(job)) return Next::kGoOn;
  if (job.planner->done()) return Complete(job);
  if (KeyClock::now() >= slice_end) return Next::kSliceOver;
  return SendStretch(job, typist);
}

// A run begins with the window that has the focus now; the keymap is read
// for each call, as the user may have switched layouts in between.
bool X11KeySender::Start(Job& job) {
  if (!target_) {
    focus_ = CurrentFocus(x_);
    if (focus_.top == None) {
      Fail(kNoFocus);
      return false;
    }
    target_ = TargetFor(focus_.top);
  }
  if (job.client && !IsOfClient(x_, focus_.top, *job.client)) {
    Fail(ForeignFocus(x_, *job.client));
    return false;
  }
  XkbStateRec state{};
  XkbGetState(x_.display(), XkbUseCoreKbd, &state);
  if (!keymap_.Load(state.group, state.locked_mods & ~LockMask, bindings_.keycodes())) {
    Fail("Cannot read the keyboard map.");
    return false;
  }
  bindings_.KeepHeld(keymap_);
  job.planner.emplace(keymap_, std::move(job.actions));
  job.last = KeyUse::Now(target_);
  return true;
}

X11KeySender::Next X11KeySender::SendStretch(Job& job, std::optional<X11Typist>& typist) {
  KeyTarget& target = *target_;
  auto now = KeyClock::now();
  if (target.gone) {
    Fail(kClosed);
    return Next::kGoOn;
  }
  if (target.confirms && target.sent - target.taken >= kMaxUnanswered) {
    return WaitForAnswer(target, kStopped) ? Next::kWait : Next::kGoOn;
  }
  if (!BindUpcoming(job, now)) return Next::kGoOn;
  if (job.planner->Blocked(bindings_)) return WaitForKeycodes(job, target, now);

  std::vector<KeyEvent> events;
  BeginStretch(job, typist, events);
  std::string error;
  std::size_t taps = job.planner->Plan(bindings_, kChunkTaps, events, error);
  if (!error.empty()) {
    Fail(error);
    return Next::kGoOn;
  }
  if (events.empty()) return Next::kGoOn;
  if (!typist->Send(events, focus_)) {
    ReadEvents();
    Fail(target.gone ? kClosed : std::string(kLostFocus) + " It went to " + DescribeFocus(x_) + ".");
    return Next::kGoOn;
  }
  NoteSent(job, target, events, taps, now);
  return Next::kGoOn;
}

// Binds the keys the map lacks among the taps ahead, as far as it can;
// false, and the run failed, when the server refused.
bool X11KeySender::BindUpcoming(Job& job, KeyClock::time_point now) {
  auto wanted = job.planner->Upcoming(kLookAhead);
  if (wanted.empty()) return true;
  auto bindings = bindings_.Place(wanted, keymap_.free_keys(), now);
  if (keymap_.Bind(bindings)) return true;
  bindings_.Forget(bindings);
  Fail(kCannotBind);
  return false;
}

// The next tap needs a keycode that no group is free on yet.
X11KeySender::Next X11KeySender::WaitForKeycodes(Job& job, KeyTarget& target, KeyClock::time_point now) {
  if (keymap_.free_keys().empty() && bindings_.empty()) {
    Fail("The keyboard map has no free key to type " + job.planner->NextKeyName() + ".");
    return Next::kGoOn;
  }
  if (auto settle = bindings_.NextSettle(now)) {
    Earliest(wait_until_, *settle);
    return Next::kWait;
  }
  return WaitForAnswer(target, kStopped) ? Next::kWait : Next::kGoOn;
}

// The first stretch of a slice reads the keyboard's state; the first of a
// call in this slice lets the planner press again what it held.
void X11KeySender::BeginStretch(Job& job, std::optional<X11Typist>& typist, std::vector<KeyEvent>& events) {
  if (!typist) {
    XkbGetState(x_.display(), XkbUseCoreKbd, &state_);
    typist.emplace(x_.display(), (state_.locked_mods & LockMask) != 0, state_.locked_group);
    ++slice_;
  }
  if (job.slice != slice_) {
    job.planner->Resume(state_.locked_group, events);
    job.slice = slice_;
  }
}

void X11KeySender::NoteSent(Job& job, KeyTarget& target, const std::vector<KeyEvent>& events, std::size_t taps,
                            KeyClock::time_point now) {
  job.outcome->keys.typed += taps;
  target.NoteSent(taps, now, drained_);
  job.last = KeyUse::Now(target_);
  for (const KeyEvent& event : events) {
    if (event.kind == KeyEvent::Kind::kPress) bindings_.NoteUse(static_cast<KeyCode>(event.code), job.last, now);
  }
  last_progress_ = now;
  if (target.confirms && taps > 0) Ping(target);
}

// A window that cannot confirm is waited for only until the server has
// handed it the keys: nothing it does later can tell us more. How late it
// reads them matters only to a keycode bound again under them, and that
// waits until the time they may need has passed (KeyUse::Settled).
X11KeySender::Next X11KeySender::Complete(Job& job) {
  if (job.wait) {
    KeyTarget& target = *job.last.target;
    if (!target.confirms && !target.gone) {
      XSync(x_.display(), False);
      ReadEvents();
    }
    bool taken = target.confirms && target.taken >= job.last.keys;
    if (!taken && target.gone) {
      Fail(kClosedBeforeTaken);
      return Next::kGoOn;
    }
    if (!taken && target.confirms) {
      if (target.pings.empty() || target.pings.back().sent < job.last.keys) Ping(target);
      return WaitForAnswer(target, kNotConfirmed) ? Next::kWait : Next::kGoOn;
    }
  }
  job.outcome->done = true;
  jobs_.pop_front();
  return Next::kGoOn;
}

// Waiting for the window to answer: false, and the run failed with
// message, when nothing has moved for too long.
bool X11KeySender::WaitForAnswer(KeyTarget& target, const char* message) {
  if (target.gone) {
    Fail(kClosed);
    return false;
  }
  if (KeyClock::now() - last_progress_ >= kStall) {
    Fail(message);
    return false;
  }
  waits_for_answer_ = true;
  return true;
}

void X11KeySender::Ping(KeyTarget& target) {
  if (!watching_root_) {
    XSelectInput(x_.display(), x_.root(), SubstructureNotifyMask);
    watching_root_ = true;
  }
  SendPing(x_, target.window, ++stamp_);
  target.pings.push_back({stamp_, target.sent});
  XFlush(x_.display());
}

void X11KeySender::ReadEvents() {
  Display* display = x_.display();
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (auto answer = AsPingAnswer(x_, event)) {
      auto it = targets_.find(answer->window);
      if (it == targets_.end()) continue;
      KeyTarget& target = *it->second;
      auto& pings = target.pings;
      if (std::none_of(pings.begin(), pings.end(), [&](const auto& p) { return p.stamp == answer->stamp; })) continue;
      while (!pings.empty() && pings.front().stamp <= answer->stamp) {
        target.taken = std::max(target.taken, pings.front().sent);
        pings.pop_front();
      }
      last_progress_ = KeyClock::now();
    } else if (event.type == DestroyNotify) {
      auto it = targets_.find(event.xdestroywindow.window);
      if (it == targets_.end()) continue;
      it->second->gone = true;
      it->second->pings.clear();
    }
  }
  bool pinging = std::any_of(targets_.begin(), targets_.end(), [](const auto& t) { return !t.second->pings.empty(); });
  if (watching_root_ && !pinging) {
    XSelectInput(display, x_.root(), NoEventMask);
    watching_root_ = false;
  }
}

// The run ends: every call still queued gets the error, and its keys are
// dropped, as they would go to whatever window has the focus now.
void X11KeySender::Fail(const std::string& message) {
  for (Job& job : jobs_) {
    job.outcome->done = true;
    job.outcome->keys.status = Status::Error(message);
  }
  if (!jobs_.empty()) failure_ = message;
  jobs_.clear();
}

void X11KeySender::Schedule(bool more_now) {
  wake_.disconnect();
  auto now = KeyClock::now();
  if (more_now) {
    wake_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &X11KeySender::OnWake));
    return;
  }
  std::optional<KeyClock::time_point> at;
  if (!jobs_.empty()) {
    at = wait_until_;
    Earliest(at, waits_for_answer_ ? last_progress_ + kStall : now + kStall);
  } else {
    at = bindings_.NextIdle(now, kKeepBindings);
  }
  if (!at) return;
  auto delay = std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(*at - now).count());
  wake_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &X11KeySender::OnWake), static_cast<unsigned>(delay));
}

void X11KeySender::RestoreIdleKeys(KeyClock::duration keep) {
  auto idle = bindings_.TakeIdle(KeyClock::now(), keep);
  if (!idle.empty()) keymap_.Unbind(idle);
}

std::shared_ptr<KeyTarget> X11KeySender::TargetFor(Window window) {
  auto& target = targets_[window];
  if (!target || target->gone) {
    target = std::make_shared<KeyTarget>();
    target->window = window;
    target->confirms = CanPing(x_, window);
    // To learn at once when it is destroyed.
    XSelectInput(x_.display(), window, StructureNotifyMask);
  }
  return target;
}

bool X11KeySender::OnWake() {
  Pump();
  return false;
}

}  // namespace veloxa
