// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/locale_text.h"

#include <glib.h>

#include <array>
#include <memory>

namespace veloxa {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Its five undefined
// bytes there keep their C1 control code points, so no byte is ever lost.
constexpr std::array<char32_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendCodePoint(std::string& out, char32_t c) {
  char buffer[6];
  const int length = g_unichar_to_utf8(static_cast<gunichar>(c), buffer);
  out.append(buffer, static_cast<std::size_t>(length));
}

void AppendWindows1252(std::string& out, unsigned char byte) {
  if (byte == 0) {
    out.append(kReplacement);
  } else if (byte < 0x80) {
    out.push_back(static_cast<char>(byte));
  } else if (byte < 0xA0) {
    AppendCodePoint(out, kWindows1252High[byte - 0x80]);
  } else {
    AppendCodePoint(out, byte);
  }
}

// Valid sequences stay as they are; each byte outside one is Windows-1252.
std::string FromUtf8WithFallback(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte != 0 && byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(bytes.data() + i, static_cast<gssize>(bytes.size() - i));
    if (byte == 0 || c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      AppendWindows1252(out, byte);
      ++i;
      continue;
    }
    const auto length = static_cast<std::size_t>(g_utf8_skip[byte]);
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

struct GFreeDeleter {
  void operator()(gchar* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

}  // namespace

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) AppendWindows1252(out, static_cast<unsigned char>(byte));
  return out;
}

int Windows1252Byte(char32_t c) {
  if (c == 0) return -1;
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
    if (kWindows1252High[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

std::string FromLocaleText(std::string_view bytes) {
  const char* charset = nullptr;
  if (g_get_charset(&charset)) return FromUtf8WithFallback(bytes);

  gsize written = 0;
  GCharPtr converted(
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", charset, nullptr, &written, nullptr));
  if (!converted) return FromWindows1252(bytes);
  std::string out;
  for (std::string_view text(converted.get(), written); char c : text) {
    if (c == '\0') {
      out.append(kReplacement);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string ToLocaleText(std::string_view utf8) {
  const char* charset = nullptr;
  if (g_get_charset(&charset)) return std::string(utf8);

  GCharPtr valid(g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size())));
  const std::string_view text(valid.get());
  gsize written = 0;
  GCharPtr converted(g_convert_with_fallback(text.data(), static_cast<gssize>(text.size()), charset, "UTF-8", "?",
                                             nullptr, &written, nullptr));
  // Without a converter for the locale's encoding, UTF-8 is the one that
  // loses nothing.
  if (!converted) return std::string(text);
  return std::string(converted.get(), written);
}

std::string ToLocaleText(std::string&& utf8) {
  const char* charset = nullptr;
  if (g_get_charset(&charset)) return std::move(utf8);
  return ToLocaleText(std::string_view(utf8));
}

}  // namespace veloxa
