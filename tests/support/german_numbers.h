// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A German numeric format ("12,5") for a test, without installing a locale
// on the machine: the format is compiled into the test's own folder with
// localedef and found there through LOCPATH.
#include "support/temp_dir.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace veloxa::test_support {

class GermanNumbers {
 public:
  GermanNumbers() {
    const std::filesystem::path source = folder_ / "numbers_de";
    WriteBytes(source, "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n");
    // localedef warns about the categories left out, and says so in its
    // exit status; the numeric one is written all the same.
    const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                                (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    [[maybe_unused]] const int warned = std::system(command.c_str());
    const char* old_path = std::getenv("LOCPATH");
    had_path_ = old_path != nullptr;
    if (had_path_) old_path_ = old_path;
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    old_numeric_ = std::setlocale(LC_NUMERIC, nullptr);
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~GermanNumbers() {
    std::setlocale(LC_NUMERIC, old_numeric_.c_str());
    if (had_path_)
      ::setenv("LOCPATH", old_path_.c_str(), 1);
    else
      ::unsetenv("LOCPATH");
  }
  GermanNumbers(const GermanNumbers&) = delete;
  GermanNumbers& operator=(const GermanNumbers&) = delete;

  // False when the format could not be made (Debian's locales package
  // holds its source).
  bool active() const { return active_; }

 private:
  TempDir folder_{"german-numbers"};
  std::string old_numeric_;
  std::string old_path_;
  bool had_path_ = false;
  bool active_ = false;
};

}  // namespace veloxa::test_support
