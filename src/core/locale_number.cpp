// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/locale_number.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace veloxa {

std::optional<float> ParseLocaleSingle(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  // strtof would also take hexadecimal numbers, "inf" and "nan", which no
  // user means by a number.
  const std::string_view point = std::localeconv()->decimal_point;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E') continue;
    if (text.substr(i, point.size()) == point) {
      i += point.size() - 1;
      continue;
    }
    return std::nullopt;
  }

  const std::string number(text);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(number.c_str(), &end);
  if (end != number.c_str() + number.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace veloxa
