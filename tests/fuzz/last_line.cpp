// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes of a state file: LastLine gives what SplitLines gives last.
#include "core/last_line.h"

#include "core/text_file.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

namespace veloxa::fuzz {

void CheckLastLine(std::string_view bytes) {
  const std::optional<std::string> last = LastLine(bytes);
  const std::vector<std::string> lines = SplitLines(bytes);
  Require(last.has_value() == !lines.empty(), "LastLine and SplitLines disagree on whether there is a line");
  if (last) Require(*last == lines.back(), "LastLine is not the last of the lines");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckLastLine)
