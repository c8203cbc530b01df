// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a document over the file the user chose, the way an editor must:
// the old content stays whole until the new one is on the disk.
#include "core/status.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace veloxa {

// Replaces `file` with `content`, byte for byte. The content is written to a
// temporary file beside the file, synced, and renamed over it, so a failed
// write never leaves the file half written, and a save killed midway leaves
// nothing that outlasts the next write into the folder (write_beside.h). A
// symbolic link is followed and its target replaced; an existing file keeps
// its permission bits (and its owner, where the user may give it); a file
// the user may not write, or one that is not a regular file, is refused and
// left alone. Missing folders are not created. The message of a failure
// names the file and the reason.
Status SaveFile(const std::filesystem::path& file, std::string_view content);
// The same with the content given in parts, written one after another.
Status SaveFile(const std::filesystem::path& file, std::initializer_list<std::string_view> parts);

}  // namespace veloxa
