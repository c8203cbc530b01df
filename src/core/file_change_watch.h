#pragma once
#include <sys/stat.h>

#include <filesystem>

namespace veloxa {

// Tells whether a file may have changed since it was last looked at, so
// that a file polled five times a second is read only when it did. The
// file's folder is watched for changes (inotify); only when something
// happened in it, or it cannot be watched, or the file is a symbolic link
// (whose target lives elsewhere), is the file compared by its device,
// inode, size and times.
class FileChangeWatch {
 public:
  explicit FileChangeWatch(std::filesystem::path file);
  ~FileChangeWatch();
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // True on the first call, and whenever the file appeared, went, or was
  // replaced or written since the call before.
  bool Changed();

 private:
  void WatchFolder();
  // Whether the folder reported anything about the file, or about itself,
  // since the last look; takes every waiting event.
  bool FolderReported();
  bool Compare();

  std::filesystem::path file_;
  std::string name_;
  int inotify_ = -1;
  int watch_ = -1;
  bool link_ = false;
  bool looked_ = false;
  bool existed_ = false;
  struct stat last_ {};
};

}  // namespace veloxa
