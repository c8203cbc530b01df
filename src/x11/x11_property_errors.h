#pragma once
// GDK ends the program on any X error it did not expect. A property the X
// server refuses (a caption or another text too large for it) is no reason
// to: after this call such an error is reported on standard error and the
// program goes on; every other error still goes to GDK.
namespace veloxa {

// Call once, after the toolkit has opened its display.
void KeepPropertyErrorsNonFatal();

}  // namespace veloxa
