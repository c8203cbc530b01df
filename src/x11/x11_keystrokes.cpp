// SPDX-License-Identifier: GPL-3.0-or-later
// The includes keep their order: gtkmm before Xlib, whose macros break it.
// clang-format off
#include "x11/x11_keystrokes.h"

// gtkmm must come before Xlib, and Xlib's Status macro must go after it.
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/key_string.h"
#include "core/program_path.h"
#include "x11/start_program.h"
#include "x11/x11_connection.h"
#include "x11/x11_error_trap.h"
#include "x11/x11_key_sender.h"
#include "x11/x11_windows.h"

#include <chrono>
// clang-format on

namespace veloxa {

X11Keystrokes::X11Keystrokes(const std::string& display_name)
    : x_(std::make_unique<X11Connection>(display_name)),
      sender_(x_->ok() ? std::make_unique<X11KeySender>(*x_) : nullptr) {}

X11Keystrokes::~X11Keystrokes() {
  for (sigc::connection& watch : minimize_watches_) watch.disconnect();
  sender_.reset();
}

bool X11Keystrokes::ActivateWindowByTitle(const std::string& title) { return ActivateClientByTitle(title).has_value(); }

std::optional<ClientProgram> X11Keystrokes::ActivateClientByTitle(const std::string& title) {
  if (!x_->ok()) return std::nullopt;
  X11ErrorTrap trap(x_->display());
  Window window = FindWindowByTitle(*x_, title);
  if (window == None || !ActivateWindow(*x_, window)) return std::nullopt;
  return ClientOf(*x_, window, title);
}

Status X11Keystrokes::SendKeyString(const std::string& keys, bool wait) {
  return Type(keys, wait, std::nullopt).status;
}

TypedKeys X11Keystrokes::SendKeyStringTo(const ClientProgram& client, const std::string& keys, bool wait) {
  return Type(keys, wait, client);
}

TypedKeys X11Keystrokes::Type(const std::string& keys, bool wait, const std::optional<ClientProgram>& client) {
  ParsedKeyString parsed = ParseKeyString(keys);
  if (parsed.error) return {Status::Error(parsed.error->Message())};
  if (!sender_) return {Status::Error(x_->failure())};
  return sender_->Send(std::move(parsed.actions), wait, client);
}

Status X11Keystrokes::Flush() { return sender_ ? sender_->Flush() : Status::Error(x_->failure()); }

void X11Keystrokes::MakeTopmost(Gtk::Window& window) {
  // GTK asks the window manager for keep-above and asks again each time the
  // window is mapped, since a window manager forgets it for a hidden window.
  window.set_keep_above(true);
  // In the program's window group, window managers stack the program's
  // tool windows above every other window of the group, one kept on top
  // too: a window on top is a group of its own.
  if (window.get_realized()) {
    window.get_window()->set_group(window.get_window());
  } else {
    window.signal_realize().connect([&window] { window.get_window()->set_group(window.get_window()); });
  }
  if (window.get_mapped()) window.get_window()->raise();
}

Status X11Keystrokes::StartProgram(const std::string& path) {
  std::filesystem::path program;
  if (Status found = FindProgram(path, program); !found) return found;
  pid_t pid = 0;
  Status started = SpawnProgram(program, pid);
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
