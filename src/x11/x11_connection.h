// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our own connection to the X server for the keystroke and window
// services, apart from GDK's, with the atoms they use and readers for the
// window properties they look at.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace veloxa {

class X11Connection {
 public:
  struct Atoms {
    Atom utf8_string, net_wm_name, net_wm_pid, net_wm_state, net_wm_state_above, net_active_window, net_client_list,
        net_client_list_stacking, net_supported, net_supporting_wm_check, wm_protocols, net_wm_ping, wm_state,
        net_current_desktop, net_wm_desktop, wm_client_leader;
  };

  // display_name empty: $DISPLAY. The connection also needs XTest and XKB;
  // without them ok() is false and failure() says why.
  explicit X11Connection(const std::string& display_name);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& failure() const { return failure_; }
  Display* display() const { return display_; }
  Window root() const { return root_; }
  const Atoms& atoms() const { return atoms_; }

  // _NET_WM_NAME, else WM_NAME, as UTF-8 bytes; nullopt when neither is set.
  std::optional<std::string> Title(Window window) const;
  // A property of 32-bit items (windows, atoms, cardinals) of the given type.
  std::vector<unsigned long> Longs(Window window, Atom property, Atom type) const;
  bool HasProperty(Window window, Atom property) const;
  // The EWMH window manager's check window, or None when no such manager
  // runs (a stale check window left by one that ended counts as none).
  Window WindowManager() const;
  bool WindowManagerSupports(Atom hint) const;

 private:
  std::optional<std::string> Bytes(Window window, Atom property, Atom* type) const;

  Display* display_ = nullptr;
  Window root_ = None;
  Atoms atoms_{};
  std::string failure_;
};

}  // namespace veloxa
