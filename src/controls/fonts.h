#pragma once

namespace veloxa {

// Maps the Windows font names the program uses onto fonts Debian ships
// ("Comic Sans MS" would otherwise become a calligraphic italic). Call
// before the first widget is created.
void LoadFontAliases();

}  // namespace veloxa
