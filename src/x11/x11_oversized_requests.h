// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GDK ends the program on any X error it did not expect. A request the X
// server refuses as too large (a caption or another property of many
// megabytes) is no reason to: after this call such an error is reported on
// standard error and the program goes on; every other error still goes to
// GDK.
namespace veloxa {

// Call once, after the toolkit has opened its display.
void KeepOversizedRequestsNonFatal();

}  // namespace veloxa
