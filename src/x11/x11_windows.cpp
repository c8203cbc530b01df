// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace veloxa {
namespace {

std::vector<Window> Children(Display* display, Window window) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> out;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) out.assign(children, children + count);
  if (children) XFree(children);
  return out;
}

Window Parent(Display* display, Window window) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
  if (children) XFree(children);
  return parent;
}

// Managed clients, topmost first.
std::vector<Window> ManagedWindows(const X11Connection& x) {
  auto list = x.Longs(x.root(), x.atoms().net_client_list_stacking, XA_WINDOW);
  if (list.empty()) list = x.Longs(x.root(), x.atoms().net_client_list, XA_WINDOW);
  return std::vector<Window>(list.rbegin(), list.rend());
}

// Viewable top-level windows, topmost first. Under a window manager that
// keeps no client list, the program's window is inside a frame: the
// client is the window that carries WM_STATE.
std::vector<Window> ViewableWindows(const X11Connection& x) {
  std::vector<Window> out;
  std::vector<Window> tops = Children(x.display(), x.root());
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display(), *it, &attributes) || attributes.map_state != IsViewable ||
        attributes.override_redirect) {
      continue;
    }
    Window client = *it;
    if (!x.HasProperty(*it, x.atoms().wm_state)) {
      for (Window child : Children(x.display(), *it)) {
        if (x.HasProperty(child, x.atoms().wm_state)) {
          client = child;
          break;
        }
      }
    }
    out.push_back(client);
  }
  return out;
}

std::vector<Window> TopLevelWindows(const X11Connection& x) {
  std::vector<Window> managed;
  if (x.WindowManager() != None) managed = ManagedWindows(x);
  return managed.empty() ? ViewableWindows(x) : managed;
}

void SendToRoot(const X11Connection& x, Window window, Atom message, long first, long second) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The desktop window is on, or nullopt when it shows on all of them or the
// manager keeps no desktops.
std::optional<unsigned long> DesktopOf(const X11Connection& x, Window window) {
  auto desktop = x.Longs(window, x.atoms().net_wm_desktop, XA_CARDINAL);
  if (desktop.empty() || static_cast<std::uint32_t>(desktop[0]) == 0xFFFFFFFFu) return std::nullopt;
  return desktop[0];
}

}  // namespace

Window FindWindowByTitle(const X11Connection& x, const std::string& title) {
  for (Window window : TopLevelWindows(x)) {
    if (x.Title(window) == title) return window;
  }
  return None;
}

bool ActivateWindow(const X11Connection& x, Window window) {
  Display* display = x.display();
  if (x.WindowManagerSupports(x.atoms().net_active_window)) {
    // As a pager does when the user picks a window: first to the window's
    // desktop, then the window itself, from source 2 (the user asked).
    auto desktop = DesktopOf(x, window);
    auto current = x.Longs(x.root(), x.atoms().net_current_desktop, XA_CARDINAL);
    if (desktop && (current.empty() || current[0] != *desktop)) {
      SendToRoot(x, x.root(), x.atoms().net_current_desktop, static_cast<long>(*desktop), CurrentTime);
    }
    SendToRoot(x, window, x.atoms().net_active_window, 2, CurrentTime);
  } else {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  XFlush(display);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  do {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != None && focus != PointerRoot && IsWithin(display, focus, window)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

Focus CurrentFocus(const X11Connection& x) {
  Focus focus;
  int revert = 0;
  XGetInputFocus(x.display(), &focus.window, &revert);
  if (focus.window == None || focus.window == PointerRoot || focus.window == x.root()) return {};
  // The program's own top-level window carries WM_PROTOCOLS; a bare window
  // without it counts from the child of the root that holds it.
  Window below_root = None;
  for (Window w = focus.window; w != None && w != x.root(); w = Parent(x.display(), w)) {
    if (x.HasProperty(w, x.atoms().wm_protocols)) {
      focus.top = w;
      return focus;
    }
    below_root = w;
  }
  focus.top = below_root;
  return focus;
}

bool IsWithin(Display* display, Window window, Window ancestor) {
  for (Window w = window; w != None; w = Parent(display, w)) {
    if (w == ancestor) return true;
  }
  return false;
}

ClientProgram ClientOf(const X11Connection& x, Window window, const std::string& title) {
  ClientProgram client{window, 0, 0, title};
  auto leader = x.Longs(window, x.atoms().wm_client_leader, XA_WINDOW);
  if (!leader.empty()) client.leader = leader[0];
  auto pid = x.Longs(window, x.atoms().net_wm_pid, XA_CARDINAL);
  if (!pid.empty()) client.pid = static_cast<long>(pid[0]);
  return client;
}

bool IsOfClient(const X11Connection& x, Window window, const ClientProgram& client) {
  if (window == None) return false;
  if (window == client.window) return true;
  ClientProgram other = ClientOf(x, window, {});
  return (client.leader != 0 && other.leader == client.leader) || (client.pid != 0 && other.pid == client.pid);
}

std::string DescribeFocus(const X11Connection& x) {
  Window top = CurrentFocus(x).top;
  if (top == None) return "no window";
  auto title = x.Title(top);
  if (!title || title->empty()) return "a window without a title";
  return "\"" + *title + "\"";
}

Window FindWindowOfProcess(const X11Connection& x, pid_t pid) {
  for (Window window : ManagedWindows(x)) {
    auto pids = x.Longs(window, x.atoms().net_wm_pid, XA_CARDINAL);
    if (!pids.empty() && static_cast<pid_t>(pids[0]) == pid) return window;
  }
  return None;
}

}  // namespace veloxa
