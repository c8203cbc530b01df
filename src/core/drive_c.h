#pragma once
// The program's fixed Windows paths live under one drive folder, as Wine
// maps drive C: "C:\" is $XDG_DATA_HOME/veloxa/drive_c/.
#include <filesystem>
#include <string_view>

namespace veloxa {

// $XDG_DATA_HOME/veloxa/drive_c (default ~/.local/share/veloxa/drive_c).
std::filesystem::path DriveCRoot();

// "C:\Windows\System\last.dll" (either slash, drive letter in either case)
// becomes the host path under DriveCRoot(); any other path is returned as is.
std::filesystem::path MapDriveC(std::string_view path);

}  // namespace veloxa
