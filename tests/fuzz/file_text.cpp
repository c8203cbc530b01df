// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes of a notepad file, in a UTF-8 locale and in the C locale, read
// by slices of any size (the first byte picks both): the text, its
// encoding and what is said of it are the same as the whole file's in one
// slice, and every slice is text the box can take.
#include "core/file_text.h"

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glib.h>

#include <clocale>

namespace veloxa::fuzz {
namespace {

std::string Joined(const FileText& read) {
  std::string text;
  for (const std::string& slice : read.slices) {
    Require(!slice.empty(), "an empty slice");
    Require(g_utf8_validate_len(slice.data(), slice.size(), nullptr) && slice.find('\0') == std::string::npos,
            "a slice is not valid UTF-8 or holds a NUL");
    Require(!slice.ends_with('\r'), "a slice ends in a CR");
    text += slice;
  }
  return text;
}

}  // namespace

void CheckFileText(std::string_view input) {
  if (input.empty()) return;
  const auto first = static_cast<unsigned char>(input[0]);
  const std::string before = std::setlocale(LC_ALL, nullptr);
  Require(std::setlocale(LC_ALL, (first & 1) != 0 ? "C.UTF-8" : "C") != nullptr, "no locale");
  input.remove_prefix(1);
  const std::size_t slice_bytes = 1 + (first >> 1) % 16;
  const FileText whole = DecodeFileText(input, input.size() + 1);
  const FileText sliced = DecodeFileText(input, slice_bytes);
  const std::string whole_text = Joined(whole);
  const std::string sliced_text = Joined(sliced);
  std::setlocale(LC_ALL, before.c_str());
  Require(sliced_text == whole_text, "the text read by slices differs from the whole file's");
  Require(sliced.encoding == whole.encoding, "the encoding read by slices differs from the whole file's");
  Require(sliced.last_line_ended == whole.last_line_ended && sliced.unreadable == whole.unreadable,
          "what is said of the file read by slices differs from the whole file's");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckFileText)
