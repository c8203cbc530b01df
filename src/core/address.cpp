// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/address.h"

#include "core/drive_c.h"

#include <glib.h>

#include <filesystem>

namespace veloxa {
namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// "C:\Windows" or "c:/temp": a drive letter, a colon and a slash.
bool IsDrivePath(std::string_view text) {
  return text.size() >= 3 && IsAsciiAlpha(text[0]) && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

// A scheme is letters, digits, "+", "-" and "." after a first letter, ended
// by ":". "localhost:8000/a.html" looks like one, so a colon followed by a
// port number (digits up to the end or to "/", "?" or "#") is a host and
// port instead.
bool HasScheme(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsAsciiAlpha(text[0])) return false;
  for (char c : text.substr(0, colon)) {
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  auto rest = text.substr(colon + 1);
  auto digits = rest.find_first_not_of("0123456789");
  bool port = digits != 0 &&
              (digits == std::string_view::npos || rest[digits] == '/' || rest[digits] == '?' || rest[digits] == '#');
  return !port;
}

std::string FileAddress(const std::filesystem::path& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return "file://" + path.string();
  std::string result(uri);
  g_free(uri);
  return result;
}

}  // namespace

bool RunsScript(std::string_view address) {
  constexpr std::string_view kScheme = "javascript:";
  std::size_t at = 0;
  while (at < address.size() && static_cast<unsigned char>(address[at]) <= 0x20) ++at;
  std::size_t matched = 0;
  for (; at < address.size() && matched < kScheme.size(); ++at) {
    const char c = address[at];
    if (c == '\t' || c == '\n' || c == '\r') continue;
    if (g_ascii_tolower(c) != kScheme[matched]) return false;
    ++matched;
  }
  return matched == kScheme.size();
}

std::string CompleteAddress(std::string_view typed) {
  // The engine and the file name functions take C strings: what follows a
  // NUL never reaches them, and a path cut there after its ".." parts were
  // resolved could end above the drive folder.
  std::string_view text = Trim(typed.substr(0, typed.find('\0')));
  if (text.empty()) return "about:blank";
  if (text.front() == '/') return FileAddress(std::filesystem::path(text).lexically_normal());
  if (IsDrivePath(text)) {
    std::filesystem::path mapped = MapDriveC(text);
    if (mapped.is_absolute()) return FileAddress(mapped.lexically_normal());
  }
  if (HasScheme(text)) return std::string(text);
  return "http://" + std::string(text);
}

}  // namespace veloxa
