#pragma once
#include <sys/stat.h>

#include <filesystem>

namespace veloxa {

// Tells whether a file may have changed since it was last looked at, by its
// device, inode, size and times, so that a file polled five times a second
// is read only when it did.
class FileChangeWatch {
 public:
  explicit FileChangeWatch(std::filesystem::path file) : file_(std::move(file)) {}

  // True on the first call, and whenever the file appeared, went, or was
  // replaced or written since the call before.
  bool Changed();

 private:
  std::filesystem::path file_;
  bool looked_ = false;
  bool existed_ = false;
  struct stat last_ {};
};

}  // namespace veloxa
