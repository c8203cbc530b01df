// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_lines.h"

#include <glib.h>

#include <algorithm>

namespace veloxa {
namespace {

// The same splitting into lines as KeyFile's: at LF, with a CR before it
// dropped.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view TrimStart(std::string_view text) {
  while (!text.empty() && g_ascii_isspace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && g_ascii_isspace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsGroupName(std::string_view name) {
  return !name.empty() &&
         std::none_of(name.begin(), name.end(), [](char c) { return c == '[' || c == ']' || g_ascii_iscntrl(c); });
}

// As KeyFile reads it: UTF-8 letters and digits, "-", "_", "." and "@".
bool IsLocaleSuffix(std::string_view suffix) {
  if (suffix.empty()) return false;
  while (!suffix.empty()) {
    const gunichar c = g_utf8_get_char_validated(suffix.data(), static_cast<gssize>(suffix.size()));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) return false;
    if (!g_unichar_isalnum(c) && c != '-' && c != '_' && c != '.' && c != '@') return false;
    suffix.remove_prefix(static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(suffix.front())]));
  }
  return true;
}

// KeyFile allows blanks inside a key but not at its ends, and brackets only
// around a trailing locale name ("Name[de]").
bool IsKeyName(std::string_view key) {
  const std::size_t open = key.find_first_of("[]");
  const std::string_view name = key.substr(0, open);
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  if (open == std::string_view::npos) return true;
  return key[open] == '[' && key.back() == ']' && IsLocaleSuffix(key.substr(open + 1, key.size() - open - 2));
}

}  // namespace

IniScan ScanIni(std::string_view text) {
  IniScan scan;
  std::string group;
  bool in_group = false;
  int number = 0;
  for (std::string_view raw : Lines(text)) {
    ++number;
    const std::string_view line = TrimStart(raw);
    if (line.empty() || line.front() == '#') continue;

    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const bool header =
          close != std::string_view::npos && line.find_first_not_of(" \t", close + 1) == std::string_view::npos;
      if (header && IsGroupName(line.substr(1, close - 1))) {
        group = std::string(line.substr(1, close - 1));
        in_group = true;
        scan.groups.push_back({number, group, {}});
        continue;
      }
      if (header) {
        scan.problems.push_back({number, "The group name is not valid"});
        continue;
      }
    }

    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      scan.problems.push_back({number, "The line is not a [group], a key=value pair or a # comment"});
      continue;
    }
    const std::string key(TrimEnd(line.substr(0, equals)));
    if (!in_group) {
      scan.problems.push_back({number, "The key " + key + " comes before any [group]"});
    } else if (!IsKeyName(key)) {
      scan.problems.push_back({number, "The key name \"" + key + "\" is not valid"});
    } else {
      scan.keys.push_back({number, group, key});
    }
  }
  return scan;
}

std::vector<IniProblem> LinesWithNul(std::string_view text) {
  std::vector<IniProblem> found;
  int number = 0;
  for (std::string_view line : Lines(text)) {
    ++number;
    if (line.find('\0') != std::string_view::npos) found.push_back({number, "The line holds a NUL byte"});
  }
  return found;
}

std::string WithoutProblemLines(std::string_view text, const std::vector<IniProblem>& problems) {
  std::string out;
  int number = 0;
  for (std::string_view line : Lines(text)) {
    ++number;
    const bool bad =
        std::any_of(problems.begin(), problems.end(), [&](const IniProblem& p) { return p.line == number; });
    if (!bad) out += line;
    out += '\n';
  }
  return out;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
  return text;
}

}  // namespace veloxa
