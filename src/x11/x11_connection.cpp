// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_connection.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>

namespace veloxa {

X11Connection::X11Connection(const std::string& display_name) {
  Display* display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (!display) {
    failure_ = "Cannot open the X display " +
               (display_name.empty() ? std::string("named by $DISPLAY") : "\"" + display_name + "\"") + ".";
    return;
  }
  int event, error, major = 0, minor = 0, opcode;
  int xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    failure_ = "The X server has no XTest extension, so keys cannot be typed.";
  } else if (!XkbQueryExtension(display, &opcode, &event, &error, &xkb_major, &xkb_minor)) {
    failure_ = "The X server has no XKB extension, so the keyboard map cannot be read.";
  }
  if (!failure_.empty()) {
    XCloseDisplay(display);
    return;
  }
  display_ = display;
  root_ = DefaultRootWindow(display);
  std::array<const char*, 16> names{"UTF8_STRING",
                                    "_NET_WM_NAME",
                                    "_NET_WM_PID",
                                    "_NET_WM_STATE",
                                    "_NET_WM_STATE_ABOVE",
                                    "_NET_ACTIVE_WINDOW",
                                    "_NET_CLIENT_LIST",
                                    "_NET_CLIENT_LIST_STACKING",
                                    "_NET_SUPPORTED",
                                    "_NET_SUPPORTING_WM_CHECK",
                                    "WM_PROTOCOLS",
                                    "_NET_WM_PING",
                                    "WM_STATE",
                                    "_NET_CURRENT_DESKTOP",
                                    "_NET_WM_DESKTOP",
                                    "WM_CLIENT_LEADER"};
  std::array<Atom, 16> atoms{};
  XInternAtoms(display, const_cast<char**>(names.data()), names.size(), False, atoms.data());
  atoms_ = {atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6],  atoms[7],
            atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13], atoms[14], atoms[15]};
}

X11Connection::~X11Connection() {
  if (display_) XCloseDisplay(display_);
}

std::optional<std::string> X11Connection::Bytes(Window window, Atom property, Atom* type) const {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, property, 0, 64 * 1024, False, AnyPropertyType, type, &format, &count,
                         &after, &data) != Success ||
      *type == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  std::string bytes;
  if (format == 8) bytes.assign(reinterpret_cast<char*>(data), count);
  XFree(data);
  return bytes;
}

std::optional<std::string> X11Connection::Title(Window window) const {
  Atom type = None;
  auto name = Bytes(window, atoms_.net_wm_name, &type);
  if (name && type == atoms_.utf8_string) return name;
  name = Bytes(window, XA_WM_NAME, &type);
  if (!name || type != XA_STRING) return name;
  // STRING is Latin-1.
  std::string utf8;
  for (unsigned char c : *name) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::vector<unsigned long> X11Connection::Longs(Window window, Atom property, Atom type) const {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display_, window, property, 0, 64 * 1024, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      actual == type && format == 32) {
    // Xlib hands 32-bit items over as longs.
    auto* longs = reinterpret_cast<unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return items;
}

bool X11Connection::HasProperty(Window window, Atom property) const {
  Atom type = None;
  return Bytes(window, property, &type).has_value();
}

Window X11Connection::WindowManager() const {
  auto check = Longs(root_, atoms_.net_supporting_wm_check, XA_WINDOW);
  if (check.empty()) return None;
  auto self = Longs(check[0], atoms_.net_supporting_wm_check, XA_WINDOW);
  return !self.empty() && self[0] == check[0] ? check[0] : None;
}

bool X11Connection::WindowManagerSupports(Atom hint) const {
  if (WindowManager() == None) return false;
  auto supported = Longs(root_, atoms_.net_supported, XA_ATOM);
  return std::find(supported.begin(), supported.end(), hint) != supported.end();
}

}  // namespace veloxa
