// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers typed by the user, read the way the user's locale writes them
// ("12,5" under a German locale, "12.5" under an English one).
#include <optional>
#include <string_view>

namespace veloxa {

// The text as a single-precision number in the locale's numeric format
// (LC_NUMERIC): blanks around it are allowed, a sign, digits with the
// locale's decimal point, an exponent. Anything else, or nothing, is no
// number.
std::optional<float> ParseLocaleSingle(std::string_view text);

}  // namespace veloxa
