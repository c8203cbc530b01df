#include "x11/x11_property_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>

namespace veloxa {
namespace {

XErrorHandler toolkit_handler = nullptr;

bool IsRefusedProperty(const XErrorEvent& error) {
  return error.request_code == X_ChangeProperty &&
         (error.error_code == BadAlloc || error.error_code == BadLength || error.error_code == BadValue);
}

int Handle(Display* display, XErrorEvent* error) {
  if (IsRefusedProperty(*error)) {
    std::fprintf(stderr, "veloxa: the X server refused a window property (error %d); it is left unset\n",
                 error->error_code);
    return 0;
  }
  return toolkit_handler ? toolkit_handler(display, error) : 0;
}

}  // namespace

void KeepPropertyErrorsNonFatal() {
  if (toolkit_handler) return;
  toolkit_handler = XSetErrorHandler(Handle);
}

}  // namespace veloxa
