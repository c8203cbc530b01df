// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's fixed Windows paths live under one drive folder, as Wine
// maps drive C: "C:\" is $XDG_DATA_HOME/veloxa/drive_c/.
#include "core/status.h"

#include <filesystem>
#include <string_view>

namespace veloxa {

// $XDG_DATA_HOME/veloxa/drive_c (default ~/.local/share/veloxa/drive_c).
std::filesystem::path DriveCRoot();

// "C:\Windows\System\last.dll" (either slash, drive letter in either case)
// becomes the host path under DriveCRoot(); any other path is returned as is.
std::filesystem::path MapDriveC(std::string_view path);

// Creates `folder` and those of its parents that are missing, each one open
// to its owner only (0700) whatever the umask: the folders hold the user's
// browsing trail. Folders that exist keep their modes. The error names the
// folder that could not be made.
Status CreatePrivateFolders(const std::filesystem::path& folder);

}  // namespace veloxa
