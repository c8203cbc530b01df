// SPDX-License-Identifier: GPL-3.0-or-later
// Any settings text: the scan places every group and key on a line of the
// text, and what is left once the lines it finds wrong are emptied is read
// by Glib::KeyFile without an error about a line and scans clean, with the
// same groups and keys on the same lines.
#include "settings/ini_lines.h"

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glibmm/keyfile.h>

#include <algorithm>

namespace veloxa::fuzz {
namespace {

// Lines as KeyFile counts them: each ends at LF; a last one may have none.
int CountLines(std::string_view text) {
  const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return breaks + (!text.empty() && !text.ends_with('\n') ? 1 : 0);
}

bool SameEntries(const std::vector<IniEntry>& a, const std::vector<IniEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IniEntry& x, const IniEntry& y) {
    return x.line == y.line && x.group == y.group && x.key == y.key;
  });
}

void CheckPlaces(const IniScan& scan, int lines) {
  const auto on_a_line = [lines](int line) { return line >= 1 && line <= lines; };
  for (const auto* entries : {&scan.groups, &scan.keys}) {
    for (const IniEntry& entry : *entries) Require(on_a_line(entry.line), "an entry outside the text");
  }
  for (const IniProblem& problem : scan.problems) {
    Require(on_a_line(problem.line), "a problem outside the text");
    Require(!problem.what.empty(), "a problem without a message");
  }
  for (const IniEntry& key : scan.keys) {
    Require(std::any_of(scan.groups.begin(), scan.groups.end(),
                        [&](const IniEntry& group) { return group.line < key.line && group.group == key.group; }),
            "a key in a group that no line above it opens");
  }
}

// KeyFile's refusal of a line the scan let through. An encoding other than
// UTF-8 declared in the first group is no such line: the reader takes it,
// as KeyFile does, for a file it cannot read at all.
std::string RefusedByKeyFile(const std::string& text) {
  try {
    Glib::KeyFile keys;
    keys.load_from_data(text, Glib::KEY_FILE_NONE);
  } catch (const Glib::KeyFileError& error) {
    if (error.code() != Glib::KeyFileError::UNKNOWN_ENCODING) return error.what().raw();
  } catch (const Glib::Error& error) {
    return error.what().raw();
  }
  return {};
}

}  // namespace

void CheckIniLines(std::string_view input) {
  const std::string_view text = WithoutByteOrderMark(input);
  const std::vector<IniProblem> nul_lines = LinesWithNul(text);
  const std::string without_nul = WithoutProblemLines(text, nul_lines);
  Require(CountLines(without_nul) == CountLines(text), "emptying lines changed the line count");
  Require(LinesWithNul(without_nul).empty(), "a NUL byte is left after emptying its line");

  const IniScan scan = ScanIni(without_nul);
  CheckPlaces(scan, CountLines(without_nul));
  const std::string rest = WithoutProblemLines(without_nul, scan.problems);
  const IniScan rescan = ScanIni(rest);
  Require(rescan.problems.empty(), "a problem is left after emptying the problem lines");
  Require(SameEntries(rescan.groups, scan.groups) && SameEntries(rescan.keys, scan.keys),
          "emptying the problem lines moved or lost a group or a key");
  const std::string refused = RefusedByKeyFile(rest);
  Require(refused.empty(), "KeyFile refuses a line the scan let through: " + refused);
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckIniLines)
