// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of every fuzz target, one a file of this folder, named as the
// folder that holds its seeds and crash inputs.
#include <string_view>

namespace veloxa::fuzz {

void CheckKeyString(std::string_view input);
void CheckKeyStringRoundTrip(std::string_view text);
void CheckIniLines(std::string_view text);
void CheckSettings(std::string_view file_bytes);
void CheckLocaleText(std::string_view input);
void CheckLastLine(std::string_view bytes);
void CheckFileText(std::string_view input);
void CheckDriveC(std::string_view typed);
void CheckFileFilter(std::string_view filter);
void CheckNameMatches(std::string_view input);
void CheckStoredHash(std::string_view hash);
void CheckAddress(std::string_view typed);
void CheckDisplayText(std::string_view input);

}  // namespace veloxa::fuzz
