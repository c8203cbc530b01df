// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drive_c.h"

#include "core/error_text.h"

#include <glibmm/miscutils.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace veloxa {

std::filesystem::path DriveCRoot() { return std::filesystem::path(Glib::get_user_data_dir()) / "veloxa" / "drive_c"; }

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

Status CreatePrivateFolders(const std::filesystem::path& folder) {
  auto failed = [](const std::filesystem::path& path, int error) {
    return Status::Error("Cannot create the folder " + Quoted(path) + ": " + ErrorReason(error) + ".");
  };
  std::filesystem::path at = folder.has_filename() ? folder : folder.parent_path();
  std::vector<std::filesystem::path> missing;
  for (; !at.empty(); at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return failed(at, ENOTDIR);
      break;
    }
    if (errno != ENOENT) return failed(at, errno);
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    if (::mkdir(made->c_str(), 0700) != 0) {
      const int error = errno;
      struct stat info {};
      // Made by someone else meanwhile: theirs, mode and all.
      if (error == EEXIST && ::stat(made->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
      return failed(*made, error);
    }
    // The umask may have taken the owner's own rights away.
    if (::chmod(made->c_str(), 0700) != 0) return failed(*made, errno);
  }
  return Status::Ok();
}

}  // namespace veloxa
