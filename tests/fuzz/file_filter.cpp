// SPDX-License-Identifier: GPL-3.0-or-later
// Any file-type filter: each choice offered has a description and at least
// one pattern, none empty, and written back as a filter it reads the same.
#include "core/file_filter.h"

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

namespace veloxa::fuzz {
namespace {

std::string Written(const std::vector<FileFilter>& choices) {
  std::string filter;
  for (const FileFilter& choice : choices) {
    filter += choice.description + "|";
    for (std::size_t i = 0; i < choice.patterns.size(); ++i) filter += (i ? ";" : "") + choice.patterns[i];
    filter += "|";
  }
  return filter;
}

}  // namespace

void CheckFileFilter(std::string_view filter) {
  const std::vector<FileFilter> choices = ParseFileFilter(filter);
  for (const FileFilter& choice : choices) {
    Require(choice.description.find('|') == std::string::npos, "a description holds a separator");
    Require(!choice.patterns.empty(), "a choice without a pattern is offered");
    for (const std::string& pattern : choice.patterns) {
      Require(!pattern.empty() && pattern.find_first_of("|;") == std::string::npos,
              "a pattern is empty or holds a separator");
      Require(pattern != "*.*", "\"*.*\" is offered as a pattern of names with a dot only");
    }
  }
  Require(ParseFileFilter(Written(choices)) == choices, "the choices written back read otherwise");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckFileFilter)
