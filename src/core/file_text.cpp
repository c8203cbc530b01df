// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_text.h"

#include "core/error_text.h"
#include "core/locale_text.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace veloxa {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kWindows1252 = "WINDOWS-1252";

struct GFreeDeleter {
  void operator()(gchar* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct Utf8Scan {
  bool invalid = false;
  bool multibyte = false;
};

// Which bytes outside ASCII are UTF-8 characters; a NUL counts as neither.
Utf8Scan ScanUtf8(std::string_view bytes) {
  Utf8Scan scan;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(bytes.data() + i, static_cast<gssize>(bytes.size() - i));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      scan.invalid = true;
      ++i;
    } else {
      scan.multibyte = true;
      i += static_cast<std::size_t>(g_utf8_skip[byte]);
    }
  }
  return scan;
}

using Slices = std::deque<std::string>;

bool HasNul(const Slices& slices) {
  return std::any_of(slices.begin(), slices.end(),
                     [](const std::string& slice) { return slice.find('\0') != std::string::npos; });
}

template <typename Decode>
void DecodeEach(Slices& slices, Decode decode) {
  for (std::string& slice : slices) slice = decode(slice);
}

// Slices end at a character's end, so each one is valid in UTF-8 exactly
// when its part of the whole file is.
FileText DecodeInUtf8Locale(Slices slices) {
  const bool has_nul = HasNul(slices);
  const bool valid = std::all_of(slices.begin(), slices.end(), [](const std::string& slice) {
    return g_utf8_validate_len(slice.data(), slice.size(), nullptr);
  });
  if (!has_nul && valid) return FileText{std::move(slices), kUtf8, false, false};
  Utf8Scan scan;
  for (const std::string& slice : slices) {
    const Utf8Scan part = ScanUtf8(slice);
    scan.invalid |= part.invalid;
    scan.multibyte |= part.multibyte;
  }
  if (scan.invalid && !scan.multibyte) {
    DecodeEach(slices, FromWindows1252);
    return FileText{std::move(slices), has_nul ? kUtf8 : kWindows1252, false, has_nul};
  }
  DecodeEach(slices, [](const std::string& slice) { return FromLocaleText(slice); });
  return FileText{std::move(slices), kUtf8, false, has_nul || scan.invalid};
}

std::string WithoutNul(std::string_view converted) {
  std::string text;
  text.reserve(converted.size());
  for (char c : converted) {
    if (c == '\0')
      text += "\xEF\xBF\xBD";
    else
      text.push_back(c);
  }
  return text;
}

// The slices converted in turn, a character cut at a slice's end going on
// into the next; nothing when a byte is not of the charset or the file
// ends inside a character.
std::optional<Slices> Converted(const Slices& slices, const char* charset) {
  Slices converted;
  std::string rest;
  for (const std::string& slice : slices) {
    std::string input = std::move(rest);
    input += slice;
    gsize read = 0;
    gsize written = 0;
    GCharPtr text(g_convert(input.data(), static_cast<gssize>(input.size()), kUtf8, charset, &read, &written, nullptr));
    if (!text) return std::nullopt;
    rest = input.substr(read);
    if (written > 0) converted.push_back(WithoutNul(std::string_view(text.get(), written)));
  }
  if (!rest.empty()) return std::nullopt;
  return converted;
}

FileText DecodeInLocaleCharset(Slices slices, const char* charset) {
  const bool has_nul = HasNul(slices);
  std::optional<Slices> converted = Converted(slices, charset);
  if (!converted) {
    DecodeEach(slices, FromWindows1252);
    return FileText{std::move(slices), has_nul ? kUtf8 : kWindows1252, false, has_nul};
  }
  return FileText{std::move(*converted), has_nul ? kUtf8 : charset, false, has_nul};
}

// Lone CRs become CR LF. No slice but the last ends in a CR, so each one
// shows whether its CRs are followed by LF.
void EndLonelyCrs(std::string& text) {
  bool lone_cr = false;
  for (std::size_t at = text.find('\r'); at != std::string::npos && !lone_cr; at = text.find('\r', at + 1))
    lone_cr = at + 1 == text.size() || text[at + 1] != '\n';
  if (!lone_cr) return;
  std::string joined;
  joined.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    joined.push_back(text[i]);
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) joined.push_back('\n');
  }
  text = std::move(joined);
}

// Lone CRs become CR LF, and the final line end goes; says whether there
// was one.
bool JoinLines(Slices& slices) {
  for (std::string& slice : slices) EndLonelyCrs(slice);
  if (slices.empty() || !slices.back().ends_with("\r\n")) return false;
  slices.back().resize(slices.back().size() - 2);
  if (slices.back().empty()) slices.pop_back();
  return true;
}

// Where a piece of the file can end so that no character and no CR LF is
// cut in two: before a character whose bytes run past its end, and before
// a CR at its end.
std::size_t WholeEnd(std::string_view piece) {
  std::size_t end = piece.size();
  std::size_t start = end;
  while (start > 0 && end - start < 3 && (static_cast<unsigned char>(piece[start - 1]) & 0xC0) == 0x80) --start;
  if (start > 0) {
    const auto lead = static_cast<unsigned char>(piece[start - 1]);
    if (lead >= 0xC0 && start - 1 + static_cast<std::size_t>(g_utf8_skip[lead]) > end) end = start - 1;
  }
  if (end > 0 && piece[end - 1] == '\r') --end;
  return end;
}

// Keeps the piece up to WholeEnd as the next slice, and gives back the
// rest, which the next piece starts with.
std::string KeepWhole(Slices& slices, std::string piece) {
  const std::size_t end = WholeEnd(piece);
  std::string rest = piece.substr(end);
  piece.resize(end);
  if (!piece.empty()) slices.push_back(std::move(piece));
  return rest;
}

FileText Decode(Slices slices) {
  const char* charset = nullptr;
  FileText read = g_get_charset(&charset) ? DecodeInUtf8Locale(std::move(slices))
                                          : DecodeInLocaleCharset(std::move(slices), charset);
  read.last_line_ended = JoinLines(read.slices);
  return read;
}

// The line of the text that `offset` lies in; the text's only CRs are
// those of its line ends.
long LineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\r'));
}

EncodedText Unheld(std::string_view text, std::size_t offset) {
  const char* at = text.data() + offset;
  const char* next = g_utf8_find_next_char(at, text.data() + text.size());
  const std::size_t length = next ? static_cast<std::size_t>(next - at) : text.size() - offset;
  return EncodedText{false, {}, std::string(at, length), LineAt(text, offset)};
}

EncodedText ToWindows1252(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
    const int byte = Windows1252Byte(g_utf8_get_char(at));
    if (byte < 0) return Unheld(text, static_cast<std::size_t>(at - text.data()));
    bytes.push_back(static_cast<char>(byte));
  }
  return EncodedText{true, std::move(bytes), {}, 0};
}

EncodedText ToCharset(std::string text, const std::string& encoding) {
  gsize read = 0;
  gsize written = 0;
  GError* error = nullptr;
  GCharPtr converted(
      g_convert(text.data(), static_cast<gssize>(text.size()), encoding.c_str(), kUtf8, &read, &written, &error));
  if (converted) return EncodedText{true, std::string(converted.get(), written), {}, 0};
  const bool unheld = g_error_matches(error, G_CONVERT_ERROR, G_CONVERT_ERROR_ILLEGAL_SEQUENCE);
  g_error_free(error);
  if (unheld) return Unheld(text, read);
  // Without a converter for it, UTF-8 is the encoding that loses nothing.
  return EncodedText{true, std::move(text), {}, 0};
}

}  // namespace

std::string LocaleEncoding() {
  const char* charset = nullptr;
  return g_get_charset(&charset) ? kUtf8 : charset;
}

FileText DecodeFileText(std::string_view bytes, std::size_t slice_bytes) {
  Slices slices;
  std::string rest;
  for (std::size_t at = 0; at < bytes.size(); at += slice_bytes) {
    std::string piece = std::move(rest);
    piece.append(bytes.substr(at, slice_bytes));
    rest = KeepWhole(slices, std::move(piece));
  }
  if (!rest.empty()) slices.push_back(std::move(rest));
  return Decode(std::move(slices));
}

FileTextRead ReadFileText(const std::filesystem::path& file, std::size_t slice_bytes, std::size_t limit) {
  OpenedFile opened = OpenForReading(file, limit);
  if (opened.outcome != FileRead::Outcome::Read) return FileTextRead{opened.outcome, std::move(opened.error), {}};
  // Each piece is read straight into the slice it becomes, after what the
  // one before left over.
  Slices slices;
  std::string rest;
  for (std::size_t left = opened.size; left > 0;) {
    std::string piece = std::move(rest);
    const std::size_t kept = piece.size();
    piece.resize(kept + std::min(slice_bytes, left));
    const long got = ReadUpTo(opened.fd.get(), piece.data() + kept, piece.size() - kept);
    if (got < 0)
      return FileTextRead{
          FileRead::Outcome::Refused, "Cannot read " + Quoted(file) + ": " + ErrorReason(errno) + ".", {}};
    piece.resize(kept + static_cast<std::size_t>(got));
    left = got == 0 ? 0 : left - static_cast<std::size_t>(got);
    rest = KeepWhole(slices, std::move(piece));
  }
  if (!rest.empty()) slices.push_back(std::move(rest));
  return FileTextRead{FileRead::Outcome::Read, {}, Decode(std::move(slices))};
}

EncodedText EncodeFileText(std::string text, const std::string& encoding) {
  if (encoding == kUtf8) return EncodedText{true, std::move(text), {}, 0};
  if (encoding == kWindows1252) return ToWindows1252(text);
  return ToCharset(std::move(text), encoding);
}

std::string EncodingName(const std::string& encoding) {
  if (encoding == kWindows1252) return "Windows-1252";
  if (encoding == "ANSI_X3.4-1968") return "ASCII";
  return encoding;
}

}  // namespace veloxa
