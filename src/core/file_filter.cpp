// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_filter.h"

namespace veloxa {

namespace {
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}
}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  const std::vector<std::string_view> fields = Split(filter, '|');
  std::vector<FileFilter> choices;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    FileFilter choice{std::string(fields[i]), {}};
    for (std::string_view pattern : Split(fields[i + 1], ';')) {
      if (pattern.empty()) continue;
      choice.patterns.emplace_back(pattern == "*.*" ? "*" : pattern);
    }
    if (!choice.patterns.empty()) choices.push_back(std::move(choice));
  }
  return choices;
}

}  // namespace veloxa
