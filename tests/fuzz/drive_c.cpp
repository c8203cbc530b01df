// SPDX-License-Identifier: GPL-3.0-or-later
// Any path typed where the program takes one: a drive C path maps into the
// drive folder and never out of it; the file services take it to the same
// place, refuse other drives and relative paths, and keep host paths.
#include "core/drive_c.h"

#include "core/file_services.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_target.h"

namespace veloxa::fuzz {
namespace {

bool IsDriveC(std::string_view typed) {
  return typed.size() >= 2 && (typed[0] == 'C' || typed[0] == 'c') && typed[1] == ':';
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void CheckDriveC(std::string_view typed) {
  static const std::filesystem::path root = DriveCRoot();
  const std::filesystem::path mapped = MapDriveC(typed);
  if (IsDriveC(typed)) {
    Require(IsInside(mapped, root), "a drive C path maps outside the drive folder: " + mapped.string());
  } else {
    Require(mapped == std::filesystem::path(typed), "a path not on drive C was changed");
  }

  std::filesystem::path host;
  const Status taken = ToHostPath(typed, host);
  if (!taken) {
    Require(!taken.error().empty(), "a path is refused without a message");
    Require(!IsDriveC(typed) && !typed.starts_with('/'), "a drive C or host path is refused");
    return;
  }
  Require(host.is_absolute(), "the file services take a path that is not absolute");
  Require(host == (IsDriveC(typed) ? mapped : std::filesystem::path(typed)),
          "the file services take the path to another place than it names");
}

}  // namespace veloxa::fuzz

VELOXA_FUZZ_TARGET(veloxa::fuzz::CheckDriveC)
