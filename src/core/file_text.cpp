#include "core/file_text.h"

#include "core/locale_text.h"

#include <glib.h>

#include <algorithm>
#include <memory>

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

FileText DecodeInUtf8Locale(std::string bytes) {
  const bool has_nul = bytes.find('\0') != std::string::npos;
  if (!has_nul && g_utf8_validate_len(bytes.data(), bytes.size(), nullptr))
    return FileText{std::move(bytes), kUtf8, false, false};
  const Utf8Scan scan = ScanUtf8(bytes);
  if (scan.invalid && !scan.multibyte)
    return FileText{FromWindows1252(bytes), has_nul ? kUtf8 : kWindows1252, false, has_nul};
  return FileText{FromLocaleText(bytes), kUtf8, false, has_nul || scan.invalid};
}

FileText DecodeInLocaleCharset(const std::string& bytes, const char* charset) {
  const bool has_nul = bytes.find('\0') != std::string::npos;
  gsize written = 0;
  GCharPtr converted(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), kUtf8, charset, nullptr,
                               &written, nullptr));
  if (!converted) return FileText{FromWindows1252(bytes), has_nul ? kUtf8 : kWindows1252, false, has_nul};
  std::string text;
  text.reserve(written);
  for (std::string_view converted_text(converted.get(), written); char c : converted_text) {
    if (c == '\0')
      text += "\xEF\xBF\xBD";
    else
      text.push_back(c);
  }
  return FileText{std::move(text), has_nul ? kUtf8 : charset, false, has_nul};
}

// Lone CRs become CR LF, and the final line end goes; says whether there
// was one.
bool JoinLines(std::string& text) {
  bool lone_cr = false;
  for (std::size_t at = text.find('\r'); at != std::string::npos && !lone_cr; at = text.find('\r', at + 1))
    lone_cr = at + 1 == text.size() || text[at + 1] != '\n';
  if (lone_cr) {
    std::string joined;
    joined.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
      joined.push_back(text[i]);
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) joined.push_back('\n');
    }
    text = std::move(joined);
  }
  if (!text.ends_with("\r\n")) return false;
  text.resize(text.size() - 2);
  return true;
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
  GCharPtr converted(g_convert(text.data(), static_cast<gssize>(text.size()), encoding.c_str(), kUtf8, &read,
                               &written, &error));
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

FileText DecodeFileText(std::string bytes) {
  const char* charset = nullptr;
  FileText read = g_get_charset(&charset) ? DecodeInUtf8Locale(std::move(bytes))
                                          : DecodeInLocaleCharset(bytes, charset);
  read.last_line_ended = JoinLines(read.text);
  return read;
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
