// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/key_string.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace veloxa {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint32_t keysym;
};

constexpr std::array<NamedKey, 28> kNamedKeys{{
    {"BACKSPACE", XK_BackSpace},
    {"BS", XK_BackSpace},
    {"BKSP", XK_BackSpace},
    {"BREAK", XK_Break},
    {"CAPSLOCK", XK_Caps_Lock},
    {"DELETE", XK_Delete},
    {"DEL", XK_Delete},
    {"DOWN", XK_Down},
    {"END", XK_End},
    {"ENTER", XK_Return},
    {"ESC", XK_Escape},
    {"HELP", XK_Help},
    {"HOME", XK_Home},
    {"INSERT", XK_Insert},
    {"INS", XK_Insert},
    {"LEFT", XK_Left},
    {"NUMLOCK", XK_Num_Lock},
    {"PGDN", XK_Page_Down},
    {"PGUP", XK_Page_Up},
    {"PRTSC", XK_Print},
    {"RIGHT", XK_Right},
    {"SCROLLLOCK", XK_Scroll_Lock},
    {"TAB", XK_Tab},
    {"UP", XK_Up},
    {"ADD", XK_KP_Add},
    {"SUBTRACT", XK_KP_Subtract},
    {"MULTIPLY", XK_KP_Multiply},
    {"DIVIDE", XK_KP_Divide},
}};

std::optional<std::uint32_t> LookUpKeyName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.keysym;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 16) return XK_F1 + static_cast<std::uint32_t>(n - 1);
  }
  return std::nullopt;
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the UTF-8 sequence at s[i] into cp and returns its length; a byte
// that starts no valid sequence decodes as kInvalid, length 1.
std::size_t DecodeUtf8At(std::string_view s, std::size_t i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
  bool ok = len > 0 && i + len <= s.size();
  for (std::size_t k = 1; ok && k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    ok = (c >> 6) == 0x2;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
  ok = ok && cp >= kMinForLength[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
  if (ok) return len;
  cp = kInvalid;
  return 1;
}

// Decodes UTF-8, with kInvalid for each byte that starts no valid sequence,
// so the parser can name its position.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    i += DecodeUtf8At(s, i, cp);
    out.push_back(cp);
  }
  return out;
}

std::string EncodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Tab, CR and LF are typed as Tab and Enter; no key types another control.
bool CanBeTyped(char32_t c) { return c != kInvalid && (!IsControl(c) || c == '\t' || c == '\r' || c == '\n'); }

std::string Hex2(unsigned value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[(value >> 4) & 0xF], kHex[value & 0xF]};
}

std::string Describe(char32_t c) {
  if (c == kInvalid) return "a byte that is not UTF-8";
  if (IsControl(c)) return "control character U+00" + Hex2(c);
  return "\"" + EncodeUtf8(c) + "\"";
}

bool IsSpecial(char32_t c) {
  return c == '+' || c == '^' || c == '%' || c == '~' || c == '(' || c == ')' || c == '{' || c == '}' || c == '[' ||
         c == ']';
}

std::optional<Modifier> ModifierOf(char32_t c) {
  switch (c) {
    case '+':
      return Modifier::kShift;
    case '^':
      return Modifier::kControl;
    case '%':
      return Modifier::kAlt;
    default:
      return std::nullopt;
  }
}

class Parser {
 public:
  explicit Parser(std::string_view keys) : text_(DecodeUtf8(keys)) {}

  ParsedKeyString Run() {
    while (!error_ && pos_ < text_.size()) Step();
    if (!error_ && !pending_.empty()) {
      Fail(pos_, "a key after \"" + EncodeUtf8(pending_.back().sign) + "\"");
    }
    if (!error_ && !groups_.empty()) Fail(pos_, "\")\"");
    if (error_) return {{}, std::move(error_)};
    return {std::move(actions_), std::nullopt};
  }

 private:
  struct Pending {
    Modifier modifier;
    char32_t sign;
  };

  void Step() {
    char32_t c = text_[pos_];
    if (auto m = ModifierOf(c)) {
      pending_.push_back({*m, c});
    } else if (c == '(') {
      groups_.push_back(PressPending());
    } else if (c == ')') {
      CloseGroup();
    } else if (c == '{') {
      Braces();
    } else if (c == '~' || c == '\n') {
      Emit({KeyAction::Key(XK_Return)}, 1);
    } else if (c == '\r') {
      bool crlf = pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
      Emit({KeyAction::Key(XK_Return)}, 1);
      if (crlf) ++pos_;
    } else if (c == '\t') {
      Emit({KeyAction::Key(XK_Tab)}, 1);
    } else if (c == '}' || c == '[' || c == ']') {
      Fail(pos_, "a key", Describe(c) + " (type it as {" + EncodeUtf8(c) + "})");
    } else if (!CanBeTyped(c)) {
      Fail(pos_, "a character that can be typed", Describe(c));
    } else {
      Emit({KeyAction::Char(c)}, 1);
    }
    ++pos_;
  }

  void CloseGroup() {
    if (!pending_.empty()) {
      Fail(pos_, "a key after \"" + EncodeUtf8(pending_.back().sign) + "\"", "\")\"");
      return;
    }
    if (groups_.empty()) {
      Fail(pos_, "a key", "\")\" with no \"(\" before it (type it as {)})");
      return;
    }
    Release(groups_.back());
    groups_.pop_back();
  }

  // "{NAME}", "{NAME n}", "{c}" or "{c n}", where c is any one character,
  // "}" included ("{}}").
  void Braces() {
    std::size_t start = pos_ + 1;
    std::size_t i = start;
    bool lone_close =
        i < text_.size() && text_[i] == '}' && (i + 1 >= text_.size() || (text_[i + 1] != '}' && text_[i + 1] != ' '));
    if (i >= text_.size() || lone_close) {
      Fail(i, "a key name");
      return;
    }
    std::vector<KeyAction> key;
    if (text_[i] < 0x80 && std::isalpha(static_cast<int>(text_[i])) && i + 1 < text_.size() && text_[i + 1] < 0x80 &&
        std::isalnum(static_cast<int>(text_[i + 1]))) {
      std::string name;
      while (i < text_.size() && text_[i] < 0x80 && std::isalnum(static_cast<int>(text_[i]))) {
        name += static_cast<char>(text_[i++]);
      }
      auto keysym = LookUpKeyName(name);
      if (!keysym) {
        Fail(start, "a key name", "\"" + name + "\"");
        return;
      }
      key.push_back(KeyAction::Key(*keysym));
    } else {
      char32_t c = text_[i++];
      if (c == kInvalid || IsControl(c)) {
        Fail(i - 1, "a character that can be typed", Describe(c));
        return;
      }
      key.push_back(KeyAction::Char(c));
    }
    int count = 1;
    if (i < text_.size() && text_[i] == ' ') {
      ++i;
      if (!ReadCount(i, count)) return;
    }
    if (i >= text_.size() || text_[i] != '}') {
      Fail(i, "\"}\"");
      return;
    }
    pos_ = i;
    Emit(key, count);
  }

  bool ReadCount(std::size_t& i, int& count) {
    std::size_t digits_at = i;
    long value = 0;
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
      value = value * 10 + static_cast<long>(text_[i++] - '0');
      if (value > kMaxKeyRepeat) {
        Fail(digits_at, "a count of at most " + std::to_string(kMaxKeyRepeat));
        return false;
      }
    }
    if (i == digits_at) {
      Fail(i, "a count");
      return false;
    }
    count = static_cast<int>(value);
    return true;
  }

  void Emit(const std::vector<KeyAction>& key, int count) {
    std::vector<Modifier> pressed = PressPending();
    for (int n = 0; n < count; ++n) actions_.insert(actions_.end(), key.begin(), key.end());
    Release(pressed);
  }

  std::vector<Modifier> PressPending() {
    std::vector<Modifier> pressed;
    for (const Pending& p : pending_) {
      if (Held(p.modifier) || std::find(pressed.begin(), pressed.end(), p.modifier) != pressed.end()) {
        continue;
      }
      actions_.push_back(KeyAction::Down(p.modifier));
      pressed.push_back(p.modifier);
    }
    pending_.clear();
    return pressed;
  }

  void Release(const std::vector<Modifier>& pressed) {
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) actions_.push_back(KeyAction::Up(*it));
  }

  bool Held(Modifier m) const {
    return std::any_of(groups_.begin(), groups_.end(),
                       [m](const std::vector<Modifier>& g) { return std::find(g.begin(), g.end(), m) != g.end(); });
  }

  void Fail(std::size_t index, std::string expected, std::string found = {}) {
    if (found.empty() && index < text_.size()) found = Describe(text_[index]);
    error_ = KeyStringError{index + 1, std::move(expected), std::move(found)};
  }

  std::vector<char32_t> text_;
  std::size_t pos_ = 0;
  std::vector<KeyAction> actions_;
  std::vector<Pending> pending_;
  std::vector<std::vector<Modifier>> groups_;
  std::optional<KeyStringError> error_;
};

}  // namespace

std::string KeyStringError::Message() const {
  std::string message = "Key string: expected " + expected + " at character " + std::to_string(position);
  message += found.empty() ? ", at the end" : ", found " + found;
  return message + ".";
}

ParsedKeyString ParseKeyString(std::string_view keys) { return Parser(keys).Run(); }

EscapedKeyString EscapeKeyString(std::string_view text) {
  EscapedKeyString escaped;
  escaped.keys.reserve(text.size());
  std::size_t position = 1;
  char32_t c = 0;
  for (std::size_t i = 0, len = 0; i < text.size(); i += len, ++position) {
    len = DecodeUtf8At(text, i, c);
    if (!CanBeTyped(c)) {
      std::string description = c == kInvalid
                                    ? "the byte 0x" + Hex2(static_cast<unsigned char>(text[i])) + ", which is not UTF-8"
                                    : "U+00" + Hex2(c) + ", a control character";
      return {{}, UntypableCharacter{position, std::move(description)}};
    }
    if (IsSpecial(c)) escaped.keys += '{';
    escaped.keys += text.substr(i, len);
    if (IsSpecial(c)) escaped.keys += '}';
  }
  return escaped;
}

}  // namespace veloxa
