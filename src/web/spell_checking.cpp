// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/spell_checking.h"

#include <glib.h>

#include <algorithm>
#include <string_view>

namespace veloxa {
namespace {

// "de_DE" and "de" name dictionaries; "de_DE.UTF-8", "de@euro", "C" do not.
bool NamesADictionary(std::string_view name) {
  return name.size() >= 2 && name != "C" && name != "POSIX" && name.find_first_of(".@") == std::string_view::npos;
}

bool HasCountryOf(const std::vector<std::string>& names, const std::string& language) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return name.size() > language.size() && name.compare(0, language.size(), language) == 0 &&
           name[language.size()] == '_';
  });
}

}  // namespace

std::vector<std::string> LocaleSpellingLanguages() {
  std::vector<std::string> names;
  for (const gchar* const* name = g_get_language_names(); *name; ++name) {
    if (NamesADictionary(*name) && std::find(names.begin(), names.end(), *name) == names.end())
      names.emplace_back(*name);
  }
  std::vector<std::string> languages;
  for (const std::string& name : names) {
    if (name.find('_') != std::string::npos || !HasCountryOf(names, name)) languages.push_back(name);
  }
  if (languages.empty()) languages.emplace_back("en_US");
  return languages;
}

void ApplySpellChecking(WebKitWebContext* context, bool on) {
  webkit_web_context_set_spell_checking_enabled(context, on);
  if (!on) return;
  const std::vector<std::string> languages = LocaleSpellingLanguages();
  std::vector<const gchar*> list;
  for (const std::string& language : languages) list.push_back(language.c_str());
  list.push_back(nullptr);
  // The engine skips a language without a dictionary on the system.
  webkit_web_context_set_spell_checking_languages(context, list.data());
}

}  // namespace veloxa
