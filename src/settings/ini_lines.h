// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each group and key of an INI text sits, and which lines Glib::KeyFile
// would refuse. KeyFile reports neither line numbers nor more than its first
// problem; this scan lets every message name its line and lets the reader
// skip bad lines and keep the rest.
#include <string>
#include <string_view>
#include <vector>

namespace veloxa {

struct IniEntry {
  int line = 0;
  std::string group;
  std::string key;  // empty for a group's header line
};

struct IniProblem {
  int line = 0;
  std::string what;
};

struct IniScan {
  std::vector<IniEntry> groups;
  std::vector<IniEntry> keys;
  std::vector<IniProblem> problems;
};

IniScan ScanIni(std::string_view text);

// The lines that hold a NUL byte, which KeyFile would silently take for the
// end of the value.
std::vector<IniProblem> LinesWithNul(std::string_view text);

// The text with the problem lines emptied; every other line keeps its number.
std::string WithoutProblemLines(std::string_view text, const std::vector<IniProblem>& problems);

// Editors on some systems start UTF-8 files with a byte-order mark, which
// KeyFile takes for part of the first line.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace veloxa
