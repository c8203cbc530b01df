// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notepad's files as one text: read in one encoding for the whole file
// and written back in the same one, so that a file opened and saved
// unchanged keeps every byte.
//
// A line ends at CR LF or at a lone CR; a lone LF stays in its line. The
// text holds the lines joined by CR LF, without the final line end.
//
// The file is read, decoded and handed on in slices of about a megabyte,
// so a long file is never held whole more than once: the text box takes
// the slices one by one and lets each go.
#include "core/text_file.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

namespace veloxa {

inline constexpr std::size_t kTextSliceBytes = 1024 * 1024;

struct FileText {
  // The text, in order. Each slice is valid UTF-8 and not empty, and none
  // ends between a CR and its LF.
  std::deque<std::string> slices;
  // What saving writes: the encoding the file was read in, or UTF-8 when
  // part of it was not text (see `unreadable`).
  std::string encoding;
  // Whether the last line had a line end (a file that ends in CR LF).
  bool last_line_ended = false;
  // The file held NUL bytes or sequences its encoding does not define:
  // they are in the text as other characters, and saving writes those.
  bool unreadable = false;
};

// The encoding of a new text: the locale's.
std::string LocaleEncoding();

// Reads the whole file's bytes: in the locale's encoding when they are
// valid in it; otherwise in Windows-1252, the code page the old program
// wrote in, which reads every byte but NUL. In a UTF-8 locale, a file that
// holds UTF-8 characters and bytes outside them is read as UTF-8 with those
// bytes taken as Windows-1252 and marked unreadable. A NUL byte becomes
// U+FFFD (the text box cannot hold one).
FileText DecodeFileText(std::string_view bytes, std::size_t slice_bytes = kTextSliceBytes);

// The file's text as DecodeFileText gives it, read `slice_bytes` at a time
// without a copy of the whole file; or that there is none, or why it was
// refused, as ReadFileBytes says.
struct FileTextRead {
  FileRead::Outcome outcome = FileRead::Outcome::Missing;
  std::string error;
  FileText text;
};
FileTextRead ReadFileText(const std::filesystem::path& file, std::size_t slice_bytes = kTextSliceBytes,
                          std::size_t limit = kDefaultReadLimit);

// The text in `encoding`; when the text holds a character the encoding
// cannot hold, no bytes and the character and its line (counted from 1).
struct EncodedText {
  bool ok = false;
  std::string bytes;
  std::string unheld;
  long line = 0;
};
EncodedText EncodeFileText(std::string text, const std::string& encoding);

// An encoding's name as a user knows it ("Windows-1252").
std::string EncodingName(const std::string& encoding);

}  // namespace veloxa
