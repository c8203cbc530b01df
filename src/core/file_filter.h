// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-type filter of the open and save dialogs, written as the program
// writes it: "Text Documents (*.txt)|*.txt|All Files (*.*)|*.*|", pairs of a
// description and its patterns (separated by ";"), in the order offered.
#include <string>
#include <string_view>
#include <vector>

namespace veloxa {

struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
  bool operator==(const FileFilter&) const = default;
};

// The choices of the filter, first to last. A pattern "*.*" means every
// file, as it always has, also a name without a dot. A description without
// patterns is dropped.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

}  // namespace veloxa
