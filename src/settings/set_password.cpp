#include "settings/set_password.h"

#include "core/locale_text.h"

#include <termios.h>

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

}  // namespace

int RunSetSignInPassword(std::istream& in, std::ostream& out, std::ostream& err,
                         const std::filesystem::path& file, int terminal) {
  // The typed text is in the terminal's encoding; the sign-in box compares
  // in UTF-8.
  std::setlocale(LC_CTYPE, "");

  std::string line;
  bool got = false;
  if (terminal >= 0 && ::isatty(terminal)) {
    out << "New sign-in password: " << std::flush;
    EchoOff quiet(terminal);
    got = static_cast<bool>(std::getline(in, line));
  } else {
    got = static_cast<bool>(std::getline(in, line));
  }
  if (!got) {
    err << "veloxa: no password on standard input; nothing was changed\n";
    return 1;
  }
  if (line.ends_with('\r')) line.pop_back();

  const Status stored = StoreSignInPassword(file, FromLocaleText(line));
  if (!stored) {
    err << "veloxa: " << stored.error() << '\n';
    return 1;
  }
  out << "The new sign-in password is stored in " << file.string() << ".\n";
  return 0;
}

}  // namespace veloxa
