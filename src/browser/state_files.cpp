#include "browser/state_files.h"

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

}  // namespace veloxa
