// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11/x11_oversized_requests.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace veloxa {
namespace {

XErrorHandler toolkit_handler = nullptr;

// The request code of such an error cannot be trusted: for a request longer
// than it accepts, the X server reads the code from the request's data.
bool IsOversized(const XErrorEvent& error) { return error.error_code == BadLength || error.error_code == BadAlloc; }

int Handle(Display* display, XErrorEvent* error) {
  if (IsOversized(*error)) {
    std::fprintf(stderr, "veloxa: the X server refused a request as too large (error %d); it is skipped\n",
                 error->error_code);
    return 0;
  }
  return toolkit_handler ? toolkit_handler(display, error) : 0;
}

}  // namespace

void KeepOversizedRequestsNonFatal() {
  if (toolkit_handler) return;
  toolkit_handler = XSetErrorHandler(Handle);
}

}  // namespace veloxa
