#include "x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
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

bool IsWithin(Display* display, Window window, Window ancestor) {
  for (Window w = window; w != None; w = Parent(display, w)) {
    if (w == ancestor) return true;
  }
  return false;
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
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.atoms().net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // as a pager would: the user asked for it
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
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

Window FocusedWindow(const X11Connection& x) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x.display(), &focus, &revert);
  if (focus == None || focus == PointerRoot) return None;
  for (Window w = focus; w != None && w != x.root(); w = Parent(x.display(), w)) {
    if (x.HasProperty(w, x.atoms().wm_protocols)) return w;
  }
  return None;
}

Window FindWindowOfProcess(const X11Connection& x, pid_t pid) {
  for (Window window : ManagedWindows(x)) {
    auto pids = x.Longs(window, x.atoms().net_wm_pid, XA_CARDINAL);
    if (!pids.empty() && static_cast<pid_t>(pids[0]) == pid) return window;
  }
  return None;
}

}  // namespace veloxa
