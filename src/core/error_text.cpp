// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error_text.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace veloxa {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string ErrorReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENOENT:
      return "it does not exist";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case EISDIR:
      return "it is a folder";
    case ENOSPC:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case EFBIG:
      return "the file is too large";
    case EROFS:
      return "the disk is read-only";
    case EBUSY:
    case ETXTBSY:
      return "the file is in use";
    case ENAMETOOLONG:
      return "the name is too long";
    case ELOOP:
      return "too many symbolic links";
    case ENOEXEC:
      return "it is not a program";
    default:
      break;
  }
  // The system's own words, inside a sentence.
  std::string reason = std::strerror(error);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

}  // namespace veloxa
