// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding and activating other programs' top-level windows. Under an EWMH
// window manager that lists its clients, the windows are those clients, in
// its stacking order; otherwise the viewable children of the root window.
#include "x11/client_program.h"
#include "x11/x11_connection.h"

#include <sys/types.h>

#include <string>

namespace veloxa {

// The topmost window whose title is byte for byte title, or None.
Window FindWindowByTitle(const X11Connection& x, const std::string& title);

// Brings window to the front with the keyboard focus (through the window
// manager where one runs, which also restores a minimized window and
// switches to the window's desktop), then waits up to two seconds for the
// focus to arrive there.
bool ActivateWindow(const X11Connection& x, Window window);

// The window that holds the keyboard focus and the top-level window it is
// in; both None when the focus is on no window or follows the pointer.
struct Focus {
  Window window = None;
  Window top = None;
  // The focus window whose focus we set to revert to no window, and what
  // it reverted to before.
  Window guarded = None;
  int revert = RevertToParent;
};
Focus CurrentFocus(const X11Connection& x);

bool IsWithin(Display* display, Window window, Window ancestor);

// The program that owns the top-level window.
ClientProgram ClientOf(const X11Connection& x, Window window, const std::string& title);
// Whether the top-level window is one of client's.
bool IsOfClient(const X11Connection& x, Window window, const ClientProgram& client);
// The top-level window that has the focus, for a message: its title in
// quotes, or what stands for it.
std::string DescribeFocus(const X11Connection& x);

// A managed window of the process pid, or None.
Window FindWindowOfProcess(const X11Connection& x, pid_t pid);

}  // namespace veloxa
