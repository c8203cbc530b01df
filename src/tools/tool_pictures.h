// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool windows' pictures, compiled into the program.
#include <gdkmm/pixbuf.h>

#include <string>

namespace veloxa {

inline constexpr const char* kComputerPicture = "computer.svg";
inline constexpr const char* kErrorPicture = "error.svg";

// The picture drawn at `pixels` x `pixels`.
Glib::RefPtr<Gdk::Pixbuf> ToolPicture(const std::string& name, int pixels);

}  // namespace veloxa
