// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a mailto: address to the desktop's mail program. When that fails,
// the error says why in words a user can act on: the desktop's own error
// for a missing mail program is only "Operation not supported".
#include "core/status.h"

#include <gdk/gdk.h>

#include <string>

namespace veloxa {

Status OpenMailProgram(GdkDisplay* display, const std::string& address);

}  // namespace veloxa
