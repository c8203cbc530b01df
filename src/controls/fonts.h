// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veloxa {

// Maps the Windows font names the program uses onto fonts Debian ships
// ("Comic Sans MS" would otherwise become a calligraphic italic), for the
// whole run: fontconfig's rebuilds of its configuration keep them. Call
// before the first widget is created.
void LoadFontAliases();

}  // namespace veloxa
