// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/state_files.h"

#include "core/address.h"
#include "core/last_line.h"
#include "core/text_file.h"

#include <ostream>

namespace veloxa {

std::optional<std::string> ReadLastLine(const std::filesystem::path& file, std::ostream& errors) {
  const FileRead read = ReadFileBytes(file, kStateFileReadLimit);
  if (read.outcome == FileRead::Outcome::Refused) errors << "veloxa: " << read.error << '\n';
  if (read.outcome != FileRead::Outcome::Read) return std::nullopt;
  return LastLine(read.bytes);
}

std::optional<std::string> ReadStoredAddress(const std::filesystem::path& file, std::ostream& errors) {
  std::optional<std::string> address = ReadLastLine(file, errors);
  if (!address) return address;
  if (address->size() > kMaxAddressLength) {
    errors << "veloxa: " << file.string() << ": the address is longer than " << kMaxAddressLength
           << " bytes and is not opened\n";
  } else if (RunsScript(*address)) {
    errors << "veloxa: " << file.string() << ": the address would run script in a page and is not opened\n";
  }
  return address;
}

}  // namespace veloxa
