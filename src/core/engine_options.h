// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the web engine is set up for the run: read from the settings file,
// with the hardware acceleration also given on the command line.
#include <filesystem>

namespace veloxa {

// Never draws every page in software, which works on every machine; the
// others draw through the graphics card, on demand only for the pages
// that ask for it.
enum class HardwareAcceleration { kNever, kOnDemand, kAlways };

struct EngineOptions {
  // The page's text fields mark misspelt words, in the locale's languages.
  bool spell_checking = true;
  HardwareAcceleration hardware_acceleration = HardwareAcceleration::kNever;
  // A rule list in the engine's content-blocker format; empty for none.
  std::filesystem::path content_blocker_rules;
};

}  // namespace veloxa
