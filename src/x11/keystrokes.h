// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keystroke and window services: find another program's top-level
// window by its title and bring it to the front, type key strings into the
// active window, keep one of our windows above the others, start a program.
// X11Keystrokes is the real one, on Xlib and XTest.
#include "core/status.h"
#include "x11/client_program.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace veloxa {

// How far the keys of one call got.
struct TypedKeys {
  Status status = Status::Ok();
  std::size_t typed = 0;  // keys other than modifiers that went out
  std::size_t total = 0;  // keys other than modifiers the key string has
};

class Keystrokes {
 public:
  virtual ~Keystrokes() = default;
  // Byte-exact, case-sensitive title match. False when no such window
  // exists or the focus did not arrive; the service shows no message.
  virtual bool ActivateWindowByTitle(const std::string& title) = 0;
  // Activates as ActivateWindowByTitle does, and names the program whose
  // window it brought to the front.
  virtual std::optional<ClientProgram> ActivateClientByTitle(const std::string& title) = 0;
  // Types the keys the key string describes into the focused window, and
  // only there: keys still to come when the focus leaves it are dropped. An
  // unparsable key string sends nothing and returns the parse error.
  // Without wait, returns at once; with wait, returns only once the target
  // has handled the keys (for a program that cannot tell, once the X server
  // has handed them to it), and the windows stay drawn meanwhile.
  virtual Status SendKeyString(const std::string& keys, bool wait = false) = 0;
  // As SendKeyString, for keys that may go to client's windows alone: keys
  // go out only while the focus is on one of them, checked before each
  // stretch as the focus is checked; once it is elsewhere, no more keys go
  // out, and the error says which window had the focus. What went out is
  // counted up to the end of the call; a call that does not wait returns
  // before that end, and a later failure reaches the calls still queued.
  virtual TypedKeys SendKeyStringTo(const ClientProgram& client, const std::string& keys, bool wait = false) = 0;
  // Keep-above; position and size unchanged; failures are ignored.
  virtual void MakeTopmost(Gtk::Window& window) = 0;
  // Starts the program that path names, as FindProgram finds it: a path on
  // drive C, a whole host path or a bare name looked up on PATH; a
  // relative path and another drive are refused. Minimized where possible;
  // returns at once.
  virtual Status StartProgram(const std::string& path) = 0;
};

}  // namespace veloxa
