// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file services of the file utilities and the trail cleaner: deleting
// the files of one folder whose names match a pattern, copying one file,
// moving one file.
//
// Paths are taken as the user typed them. "C:\..." or "c:\..." (either
// slash) is a path on the drive folder (drive_c.h); "/..." is a host path
// as it stands. Any other path is refused with a message: another drive
// letter names nothing here, and a relative path would act on whatever
// folder the program happened to be started in. A path on drive C whose
// folders on the way include a symbolic link is refused too: the link
// could lead anywhere outside the drive folder.
//
// Each returns a Status whose message says what failed and on which path;
// none throws.
#include "core/status.h"

#include <filesystem>
#include <string_view>

namespace veloxa {

// The host path that `typed` names, or an error for a path that is refused.
Status ToHostPath(std::string_view typed, std::filesystem::path& host);

// True when `name` matches `pattern`: "*" stands for any run of characters,
// "?" for one character, everything else for itself, case-sensitively. A
// pattern ending in ".*" also matches the names without that extension,
// so "*.*" matches every name, with or without a dot.
bool NameMatches(std::string_view pattern, std::string_view name);

// Deletes every file directly in the folder of `path` whose name matches
// the path's last part (wildcards only there; a last part without any
// names one file). Folders are never deleted, nor entered; a matching
// symbolic link is removed and its target stays. A file that cannot be
// deleted does not stop the others: the error names the first of them.
//
// A pattern leaves hidden files (a name starting with ".") and read-only
// files (a file no one may write): a wildcard does not pick out the files
// a user keeps out of sight or guarded against change. `left` then names
// them and says why; a pattern that matched only such files deletes
// nothing and is an error that names them. One file named without
// wildcards is deleted when it is hidden, and refused when it is
// read-only.
Status DeleteMatchingFiles(std::string_view path, std::string& left);

// The trail cleaner's delete, for a path on drive C ("C:\Temp\*.*"):
// every matching file goes, hidden and read-only ones too, since all of
// them are trail. A folder on the way below the drive folder that is a
// symbolic link is not followed: the files deleted are always inside the
// drive folder.
Status DeleteMatchingFilesOnDriveC(std::string_view path);

// Copies the one regular file `source` to `target`, replacing a file that
// is there. The copy is written beside the target, flushed to the disk and
// renamed over it, so a copy that fails midway leaves the old target whole
// and no part-written file, and one killed midway leaves nothing that
// outlasts the next write into the folder (write_beside.h). It keeps the
// source's permission bits. A target that is a symbolic link is written
// through to the link's target; a folder, a file the user may not write, a
// file that is not a regular file and the source itself (by any path) are
// refused and left as they are.
Status CopyFileTo(std::string_view source, std::string_view target);

// CopyFileTo, then, only when the copy succeeded, deletes the source: the
// one file that was copied, never other files its name might match as a
// pattern.
Status MoveFileTo(std::string_view source, std::string_view target);

}  // namespace veloxa
