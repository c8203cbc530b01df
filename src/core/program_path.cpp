// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_path.h"

#include "core/file_services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace veloxa {

namespace fs = std::filesystem;

namespace {

bool IsBareName(std::string_view typed) {
  if (typed.find_first_of("/\\") != std::string_view::npos) return false;
  return !(typed.size() >= 2 && typed[1] == ':' && std::isalpha(static_cast<unsigned char>(typed[0])));
}

std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
  if (fallback.empty()) return "/usr/bin:/bin";
  ::confstr(_CS_PATH, fallback.data(), fallback.size());
  fallback.pop_back();
  return fallback;
}

bool IsRunnable(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

Status FindProgram(std::string_view typed, fs::path& program) {
  if (typed.empty()) return Status::Error("No program was named.");
  if (!IsBareName(typed)) return ToHostPath(typed, program);
  const std::string folders = SearchPath();
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty() || folder[0] != '/') continue;
    const fs::path candidate = fs::path(folder) / typed;
    if (IsRunnable(candidate)) {
      program = candidate;
      return Status::Ok();
    }
  }
  return Status::Error("There is no program \"" + std::string(typed) + "\" in the folders of PATH.");
}

}  // namespace veloxa
