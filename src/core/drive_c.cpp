#include "core/drive_c.h"

#include <glibmm/miscutils.h>

#include <vector>

namespace veloxa {

std::filesystem::path DriveCRoot() {
  return std::filesystem::path(Glib::get_user_data_dir()) / "veloxa" / "drive_c";
}

// Only drive C has a folder here. "D:\x" and the like are left as typed:
// they name no file on this system, and guessing a folder for them would
// hide that from the user.
std::filesystem::path MapDriveC(std::string_view path) {
  if (path.size() < 2 || (path[0] != 'C' && path[0] != 'c') || path[1] != ':') {
    return std::filesystem::path(path);
  }

  // The program knows no current folder on drive C, so "C:name" starts at
  // the root as "C:\name" does. ".." stops at the root, as it does on the
  // drive itself, so no path leaves the drive folder.
  std::vector<std::string_view> parts;
  std::string_view rest = path.substr(2);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }

  std::filesystem::path host = DriveCRoot();
  for (std::string_view part : parts) host /= part;
  return host;
}

}  // namespace veloxa
