// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/save_file.h"

#include "core/error_text.h"
#include "core/write_beside.h"

#include <cerrno>
#include <string>

namespace veloxa {

namespace {

Status Refused(const std::filesystem::path& file, const std::string& why) {
  return Status::Error("Cannot save " + Quoted(file) + ": " + why + ".");
}

// A file that does not exist yet is no reason: its folder is.
std::string SaveReason(int error) { return error == ENOENT ? "its folder does not exist" : ErrorReason(error); }

// A document is saved as an editor saves it: through a link to the file it
// names, onto a file the user may write and no other kind, keeping the
// mode and, where it may, the owner of the file it replaces; a new one
// gets the usual 0666 less the user's umask.
constexpr WriteBesideOptions kDocument{.follow_links = true,
                                       .only_writable_files = true,
                                       .umask_applies = true,
                                       .keep_mode = true,
                                       .keep_owner = true,
                                       .mode = 0666};

}  // namespace

Status SaveFile(const std::filesystem::path& file, std::string_view content) { return SaveFile(file, {content}); }

Status SaveFile(const std::filesystem::path& file, std::initializer_list<std::string_view> parts) {
  using Failure = WriteBesideResult::Failure;
  const WriteBesideResult saved = WriteBeside(file, kDocument, parts);
  switch (saved.failure) {
    case Failure::kNone:
      return Status::Ok();
    case Failure::kIsFolder:
      return Refused(file, "it is a folder");
    case Failure::kNotRegular:
      return Refused(file, "it is not an ordinary file");
    default:
      return Refused(file, SaveReason(saved.error));
  }
}

}  // namespace veloxa
