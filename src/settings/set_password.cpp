// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/set_password.h"

#include "core/locale_text.h"

#include <termios.h>

#include <algorithm>
#include <clocale>
#include <istream>
#include <ostream>
#include <string>

namespace veloxa {
namespace {

// Turns the terminal's echo off for as long as it lives. The line feed that
// ends the password is still echoed, so the next output starts a new line.
class EchoOff {
 public:
  explicit EchoOff(int terminal) {
    if (::tcgetattr(terminal, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    if (::tcsetattr(terminal, TCSAFLUSH, &quiet) == 0) terminal_ = terminal;
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  ~EchoOff() {
    if (terminal_ >= 0) ::tcsetattr(terminal_, TCSAFLUSH, &saved_);
  }

 private:
  int terminal_ = -1;
  termios saved_{};
};

// A password is typed or pasted; input this long is a mistake, such as a
// file or a device given as standard input, and is never read to its end.
constexpr std::size_t kPasswordInputLimit = 4096;

enum class LineRead { Line, Nothing, TooLong };

// One line, as std::getline reads it, of at most the limit (a CR before
// the line feed aside).
LineRead ReadPasswordLine(std::istream& in, std::string& line) {
  bool got = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    got = true;
    if (c == '\n') break;
    if (line.size() > kPasswordInputLimit) return LineRead::TooLong;
    line += static_cast<char>(c);
  }
  if (line.ends_with('\r')) line.pop_back();
  if (line.size() > kPasswordInputLimit) return LineRead::TooLong;
  return got ? LineRead::Line : LineRead::Nothing;
}

// The Sign In box takes what a keyboard types into one line: no control
// character (Tab goes on to the button, Enter presses it, NUL cannot be
// typed at all). A password holding one could be stored, and then never
// given.
bool HasControlCharacter(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

int RunSetSignInPassword(std::istream& in, std::ostream& out, std::ostream& err, const std::filesystem::path& file,
                         int terminal) {
  // The typed text is in the terminal's encoding; the sign-in box compares
  // in UTF-8.
  std::setlocale(LC_CTYPE, "");

  std::string line;
  LineRead read = LineRead::Nothing;
  if (terminal >= 0 && ::isatty(terminal)) {
    out << "New sign-in password: " << std::flush;
    EchoOff quiet(terminal);
    read = ReadPasswordLine(in, line);
  } else {
    read = ReadPasswordLine(in, line);
  }
  if (read == LineRead::Nothing) {
    err << "veloxa: There is no password on standard input; nothing was changed.\n";
    return 1;
  }
  if (read == LineRead::TooLong) {
    err << "veloxa: The password on standard input is longer than " << kPasswordInputLimit
        << " bytes; nothing was changed.\n";
    return 1;
  }

  if (HasControlCharacter(line)) {
    err << "veloxa: The password holds a control character (such as a NUL byte, a Tab or a CR), which the "
           "Sign In box cannot take; nothing was changed.\n";
    return 1;
  }

  const Status stored = StoreSignInPassword(file, FromLocaleText(line));
  if (!stored) {
    err << "veloxa: " << stored.error() << '\n';
    return 1;
  }
  out << "The new sign-in password is stored in " << file.string() << ".\n";
  return 0;
}

}  // namespace veloxa
