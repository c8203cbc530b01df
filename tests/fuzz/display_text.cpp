// SPDX-License-Identifier: GPL-3.0-or-later
// Any text shown in the window's widgets (the first two bytes give the
// bound): the text shown is the text itself when it is short, and otherwise
// its start, whole characters up to the bound, and "...".
#include "core/display_text.h"

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <glib.h>

namespace veloxa::fuzz {

void CheckDisplayText(std::string_view input) {
  if (input.size() < 2) return;
  const std::size_t limit = static_cast<unsigned char>(input[0]) * 256u + static_cast<unsigned char>(input[1]);
  const std::string_view text = input.substr(2);
  const std::string shown = BoundedForDisplay(text, limit);
  if (shown == text) return;

  Require(shown.ends_with("..."), "a cut text does not end in \"...\"");
  const std::string_view start = std::string_view(shown).substr(0, shown.size() - 3);
  Require(text.starts_with(start) && start.size() < text.size(), "a cut text is not the text's start");
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return;
  Require(g_utf8_validate(start.data(), static_cast<gssize>(start.size()), nullptr),
          "a valid text is cut inside a character");
  Require(g_utf8_strlen(start.data(), static_cast<gssize>(start.size())) == static_cast<glong>(limit),
          "a cut text keeps other than the bound's number of characters");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckDisplayText)
