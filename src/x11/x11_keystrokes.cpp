#include "x11/x11_keystrokes.h"

// gtkmm must come before Xlib, and Xlib's Status macro must go after it.
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/drive_c.h"
#include "core/key_string.h"
#include "x11/start_program.h"
#include "x11/x11_connection.h"
#include "x11/x11_error_trap.h"
#include "x11/x11_key_plan.h"
#include "x11/x11_keymap.h"
#include "x11/x11_ping.h"
#include "x11/x11_typist.h"
#include "x11/x11_windows.h"

#include <X11/XKBlib.h>
#undef Status

#include <algorithm>
#include <chrono>

namespace veloxa {
namespace {

constexpr std::chrono::milliseconds kPingTimeout{3000};

}  // namespace

X11Keystrokes::X11Keystrokes(const std::string& display_name)
    : x_(std::make_unique<X11Connection>(display_name)),
      keymap_(std::make_unique<X11Keymap>(x_->display())) {}

X11Keystrokes::~X11Keystrokes() {
  for (sigc::connection& watch : minimize_watches_) watch.disconnect();
  if (x_->ok() && keymap_->bound()) {
    X11ErrorTrap trap(x_->display());
    keymap_->Restore();
  }
}

bool X11Keystrokes::ActivateWindowByTitle(const std::string& title) {
  if (!x_->ok()) return false;
  X11ErrorTrap trap(x_->display());
  Window window = FindWindowByTitle(*x_, title);
  return window != None && ActivateWindow(*x_, window);
}

// Characters the keyboard map lacks are bound to spare keycodes for the
// call, all at once, and the map is put back only after the target has
// answered a ping: a toolkit reads the map again when it next translates a
// key, so a map restored too early would turn keys still in its queue into
// the wrong characters. Where the target cannot be pinged, the bindings
// stay until a later call can put them back, or until this object goes.
Status X11Keystrokes::SendKeyString(const std::string& keys, bool wait) {
  ParsedKeyString parsed = ParseKeyString(keys);
  if (parsed.error) return Status::Error(parsed.error->Message());
  if (!x_->ok()) return Status::Error(x_->failure());
  Display* display = x_->display();
  X11ErrorTrap trap(display);

  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  if (!keymap_->Load(state.group, state.locked_mods & ~LockMask)) {
    return Status::Error("Cannot read the keyboard map.");
  }
  KeyPlan plan = PlanKeys(*keymap_, parsed.actions);
  if (!plan.error.empty()) return Status::Error(plan.error);

  Window target = FocusedWindow(*x_);
  if (plan.batches.size() > 1 && !CanPing(*x_, target)) {
    return Status::Error(
        "Too many different characters outside the keyboard map for one call to this window.");
  }
  bool binds = std::any_of(plan.batches.begin(), plan.batches.end(),
                           [](const KeyBatch& b) { return !b.bindings.empty(); });
  trap.TakeFailure();  // a window that vanished while we looked is no bind failure
  {
    X11Typist typist(display, state.locked_mods & LockMask);
    for (std::size_t i = 0; i < plan.batches.size(); ++i) {
      const KeyBatch& batch = plan.batches[i];
      if (i > 0 && PingWindow(*x_, target, kPingTimeout) != PingResult::kAnswered) {
        return Status::Error("The window stopped taking keys; not all of them were typed.");
      }
      if (!keymap_->Bind(batch.bindings) || trap.TakeFailure()) {
        return Status::Error("Cannot bind keys for the characters outside the keyboard map.");
      }
      typist.Send(batch.events);
    }
  }
  if (!binds && !wait) return Status::Ok();

  XSync(display, False);
  PingResult answer = PingWindow(*x_, target, kPingTimeout);
  if (answer == PingResult::kAnswered && keymap_->bound()) keymap_->Restore();
  if (!wait || answer == PingResult::kAnswered) return Status::Ok();
  // Our own window takes the keys as soon as this thread goes back to the
  // main loop, before anything the caller does next.
  if (IsOurWindow(target)) return Status::Ok();
  if (answer == PingResult::kTimedOut) {
    return Status::Error("The window did not confirm within 3 seconds that it took the keys.");
  }
  return Status::Error(target == None ? "No window has the keyboard focus to take the keys."
                                      : "The window that has the keyboard focus cannot confirm that it took the keys.");
}

void X11Keystrokes::MakeTopmost(Gtk::Window& window) {
  // GTK asks the window manager for keep-above and asks again each time the
  // window is mapped, since a window manager forgets it for a hidden window.
  window.set_keep_above(true);
  if (window.get_mapped()) window.get_window()->raise();
}

Status X11Keystrokes::StartProgram(const std::string& path) {
  pid_t pid = 0;
  Status started = SpawnProgram(MapDriveC(path), pid);
  if (started && x_->ok()) {
    X11ErrorTrap trap(x_->display());
    if (x_->WindowManager() != None) MinimizeFirstWindow(pid);
  }
  return started;
}

// X11 cannot start a program minimized: its first window is minimized once
// the window manager has it, so it may show for a moment first.
void X11Keystrokes::MinimizeFirstWindow(pid_t pid) {
  std::erase_if(minimize_watches_, [](const sigc::connection& c) { return !c.connected(); });
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  minimize_watches_.push_back(Glib::signal_timeout().connect(
      [this, pid, give_up] {
        X11ErrorTrap trap(x_->display());
        Window window = FindWindowOfProcess(*x_, pid);
        if (window != None) {
          XIconifyWindow(x_->display(), window, DefaultScreen(x_->display()));
          return false;
        }
        return std::chrono::steady_clock::now() < give_up;
      },
      20));
}

}  // namespace veloxa
