// SPDX-License-Identifier: GPL-3.0-or-later
// Every fuzz target's check over the inputs kept beside it: the seeds, and
// each crash input a fuzzer found, so a fault once found stays mended.
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace veloxa::fuzz {
namespace {

struct Target {
  const char* name;
  void (*check)(std::string_view);
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> InputsOf(const Target& target) {
  std::vector<std::filesystem::path> files;
  for (const char* kind : {"seeds", "crashes"}) {
    const std::filesystem::path folder = std::filesystem::path(VELOXA_FUZZ_INPUTS) / target.name / kind;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, KeepsItsPromisesOnEveryKeptInput) {
  const std::vector<std::filesystem::path> inputs = InputsOf(GetParam());
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << GetParam().name;
  for (const std::filesystem::path& input : inputs) {
    try {
      GetParam().check(Bytes(input));
    } catch (const FuzzFailure& failure) {
      ADD_FAILURE() << input << ": " << failure.what();
    } catch (const std::exception& error) {
      ADD_FAILURE() << input << ": threw " << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         testing::Values(Target{"key_string", CheckKeyString}, Target{"ini_lines", CheckIniLines},
                                         Target{"settings", CheckSettings}, Target{"locale_text", CheckLocaleText},
                                         Target{"last_line", CheckLastLine}, Target{"file_text", CheckFileText},
                                         Target{"drive_c", CheckDriveC}, Target{"file_filter", CheckFileFilter},
                                         Target{"name_matches", CheckNameMatches},
                                         Target{"stored_hash", CheckStoredHash}, Target{"address", CheckAddress},
                                         Target{"display_text", CheckDisplayText},
                                         Target{"key_string_round_trip", CheckKeyStringRoundTrip}),
                         [](const testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veloxa::fuzz
