// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes of a state file or a text, in a UTF-8 locale and in the C
// locale (the first byte picks): the decoded text is valid UTF-8 without
// NUL, text the locale holds comes back as it was, and lines written as the
// program writes them split into the same lines again.
#include "core/locale_text.h"

#include "core/text_file.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glib.h>

#include <algorithm>
#include <clocale>

namespace veloxa::fuzz {
namespace {

class LocaleFor {
 public:
  explicit LocaleFor(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
    Require(std::setlocale(LC_ALL, name) != nullptr, std::string("no locale ") + name);
  }
  ~LocaleFor() { std::setlocale(LC_ALL, before_.c_str()); }
  LocaleFor(const LocaleFor&) = delete;
  LocaleFor& operator=(const LocaleFor&) = delete;

 private:
  std::string before_;
};

bool IsText(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) &&
         text.find('\0') == std::string_view::npos;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; });
}

void CheckDecoding(std::string_view bytes, bool utf8_locale) {
  const std::string text = FromLocaleText(bytes);
  Require(IsText(text), "decoded text is not valid UTF-8 or holds a NUL");
  if (IsAscii(bytes) || (utf8_locale && IsText(bytes))) {
    Require(text == bytes, "text the locale holds changed in decoding");
  }
  const std::string encoded = ToLocaleText(text);
  if (utf8_locale) {
    Require(encoded == text, "UTF-8 text changed in encoding for a UTF-8 locale");
  } else {
    Require(std::all_of(encoded.begin(), encoded.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }),
            "encoding for the C locale wrote a byte above ASCII");
  }
}

void CheckLines(std::string_view bytes, bool utf8_locale) {
  const std::vector<std::string> lines = SplitLines(bytes);
  std::string written;
  for (const std::string& line : lines) {
    Require(IsText(line) && line.find('\r') == std::string::npos, "a line is not text or holds a CR");
    written += ToLocaleText(line) + "\r\n";
  }
  if (utf8_locale) Require(SplitLines(written) == lines, "the lines written with CR LF read back otherwise");
}

}  // namespace

void CheckLocaleText(std::string_view input) {
  if (input.empty()) return;
  const bool utf8_locale = (static_cast<unsigned char>(input[0]) & 1) != 0;
  const LocaleFor locale(utf8_locale ? "C.UTF-8" : "C");
  input.remove_prefix(1);
  CheckDecoding(input, utf8_locale);
  CheckLines(input, utf8_locale);
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckLocaleText)
