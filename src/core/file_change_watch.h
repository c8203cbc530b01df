// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <glib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace veloxa {

// Tells whether a file may have changed since it was last looked at. The
// file's folder is watched for changes (inotify); only when something
// happened in it, or it cannot be watched, or the file is a symbolic link
// (whose target lives elsewhere), is the file compared by its device,
// inode, size and times.
//
// Given a callback, the watch also runs on the GLib main loop and calls it
// whenever Changed() would say so, so nobody needs to ask. A folder that
// does not exist yet is waited for in the nearest folder above it that
// does, and a linked file is also watched in its target's folder.
class FileChangeWatch {
 public:
  using Callback = std::function<void()>;
  explicit FileChangeWatch(std::filesystem::path file, Callback changed = nullptr);
  ~FileChangeWatch();
  FileChangeWatch(const FileChangeWatch&) = delete;
  FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  // True on the first call, and whenever the file appeared, went, or was
  // replaced or written since the call before.
  bool Changed();

 private:
  static gboolean OnReadable(gint fd, GIOCondition condition, gpointer self);
  void WatchFolder();
  // Where the folder, the nearest folder above it and a link's target are
  // watched, made again after any of them changed.
  void WatchAround();
  // Whether the folder reported anything about the file, or about itself,
  // since the last look; takes every waiting event.
  bool FolderReported();
  bool Compare();

  std::filesystem::path file_;
  std::string name_;
  Callback changed_;
  int inotify_ = -1;
  int watch_ = -1;
  // Driven by the main loop: the folder above a missing folder, and the
  // folder of a link's target with the target's name.
  int above_ = -1;
  int target_folder_ = -1;
  std::string target_name_;
  guint source_ = 0;
  bool link_ = false;
  bool looked_ = false;
  bool existed_ = false;
  struct stat last_ {};
};

}  // namespace veloxa
