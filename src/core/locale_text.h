// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in the locale's encoding, as the program's ANSI files hold it, to and
// from the UTF-8 the rest of the program works in.
#include <string>
#include <string_view>

namespace veloxa {

// Decodes bytes in the locale's encoding. Bytes that are not valid in it are
// taken as Windows-1252, the code page the old program wrote its files in; a
// NUL byte becomes U+FFFD, because GTK refuses text that holds one. The result
// is always valid UTF-8.
std::string FromLocaleText(std::string_view bytes);

// Decodes Windows-1252 bytes: every byte has a character (the five the
// code page leaves undefined keep their C1 control code points), but NUL,
// which becomes U+FFFD.
std::string FromWindows1252(std::string_view bytes);
// The Windows-1252 byte of a character, or -1 when the code page has none
// (NUL has none: it never comes out of FromWindows1252).
int Windows1252Byte(char32_t c);

// Encodes UTF-8 text in the locale's encoding; a character the encoding
// cannot hold is written as "?".
std::string ToLocaleText(std::string_view utf8);
// The same, taking the text over when the locale's encoding is UTF-8, so a
// long text is not copied.
std::string ToLocaleText(std::string&& utf8);

}  // namespace veloxa
