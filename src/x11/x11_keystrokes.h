// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keystroke and window services on X11. Start reading at SendKeyString
// in x11_keystrokes.cpp; the key-string notation is in key_string.h.
//
// It opens a connection of its own to the X server (the GDK display's
// connection stays GDK's), on the user-interface thread, and types from
// the GLib main loop (x11_key_sender.h). Without a usable display every
// call that needs one fails with a message, and the program goes on;
// StartProgram and MakeTopmost still work.
#include "x11/keystrokes.h"

#include <sigc++/connection.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace veloxa {

// Xlib's headers define macros (Status, None, Bool) that clash with ours
// and with gtkmm's, so they stay out of this header.
class X11Connection;
class X11KeySender;

class X11Keystrokes final : public Keystrokes {
 public:
  // display_name empty: $DISPLAY, the display GDK's X11 backend uses too.
  explicit X11Keystrokes(const std::string& display_name = {});
  // Empties the keycodes it bound, once the keys typed with them have
  // settled (waiting a few seconds at most).
  ~X11Keystrokes() override;
  X11Keystrokes(const X11Keystrokes&) = delete;
  X11Keystrokes& operator=(const X11Keystrokes&) = delete;

  bool ActivateWindowByTitle(const std::string& title) override;
  std::optional<ClientProgram> ActivateClientByTitle(const std::string& title) override;
  // Without wait, returns once the first keys have gone out; the rest go
  // from the main loop. With wait, runs the main loop until the window has
  // taken the keys: what a window can confirm is in x11_ping.h; for one
  // that cannot (xterm, Tk), until the X server has handed them to it.
  Status SendKeyString(const std::string& keys, bool wait = false) override;
  TypedKeys SendKeyStringTo(const ClientProgram& client, const std::string& keys, bool wait = false) override;
  // Runs the main loop until every key of earlier calls has gone out.
  Status Flush();
  void MakeTopmost(Gtk::Window& window) override;
  // Also maps a "C:\..." path to the drive folder. Needs the GLib main loop
  // to reap the program and, under a window manager, to minimize its first
  // window.
  Status StartProgram(const std::string& path) override;

 private:
  TypedKeys Type(const std::string& keys, bool wait, const std::optional<ClientProgram>& client);
  void MinimizeFirstWindow(pid_t pid);

  std::unique_ptr<X11Connection> x_;
  std::unique_ptr<X11KeySender> sender_;
  std::vector<sigc::connection> minimize_watches_;
};

}  // namespace veloxa
