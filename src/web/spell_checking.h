// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's spell checker (enchant, with the system's hunspell
// dictionaries) in the page's text fields.
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace veloxa {

// The dictionaries for the user's locale, most wanted first ("de_DE" for
// de_DE.UTF-8; each of LANGUAGE's list): a language named only without its
// country ("de") is left out when the list has it with one. The C locale
// writes English.
std::vector<std::string> LocaleSpellingLanguages();

void ApplySpellChecking(WebKitWebContext* context, bool on);

}  // namespace veloxa
