// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_change_watch.h"

#include <glib-unix.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace veloxa {

namespace {
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                        IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// Above a missing folder only a folder appearing matters: the folder above
// may be a busy one, whose files are written all the time.
constexpr std::uint32_t kAboveEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
}  // namespace

FileChangeWatch::FileChangeWatch(std::filesystem::path file, Callback changed)
    : file_(std::move(file)), name_(file_.filename().string()), changed_(std::move(changed)) {
  // Without inotify (no instances left) every look compares, and a watch
  // with a callback never calls it.
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (changed_ && inotify_ >= 0) {
    source_ = g_unix_fd_add(inotify_, G_IO_IN, &FileChangeWatch::OnReadable, this);
    Changed();
  }
}

FileChangeWatch::~FileChangeWatch() {
  if (source_) g_source_remove(source_);
  if (inotify_ >= 0) close(inotify_);
}

gboolean FileChangeWatch::OnReadable(gint, GIOCondition, gpointer self) {
  auto* me = static_cast<FileChangeWatch*>(self);
  if (me->Changed()) me->changed_();
  return G_SOURCE_CONTINUE;
}

void FileChangeWatch::WatchFolder() {
  if (inotify_ < 0 || watch_ >= 0) return;
  watch_ = inotify_add_watch(inotify_, file_.parent_path().c_str(), kFolderEvents);
}

bool FileChangeWatch::FolderReported() {
  alignas(inotify_event) char buffer[4096];
  bool reported = false;
  for (;;) {
    const ssize_t got = read(inotify_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        reported = true;
      } else if (event->wd == watch_ && (event->mask & kFolderGone)) {
        reported = true;
        // A folder moved away is watched where it went: watch the path anew.
        if (event->mask & IN_MOVE_SELF) inotify_rm_watch(inotify_, watch_);
        watch_ = -1;
      } else if (event->len > 0 && event->wd == watch_ && name_ == event->name) {
        reported = true;
      } else if (event->wd == above_) {
        // A folder appeared above: perhaps the file's own.
        reported = true;
        if (event->mask & kFolderGone) above_ = -1;
      } else if (event->wd == target_folder_ && (event->mask & kFolderGone)) {
        reported = true;
        target_folder_ = -1;
      } else if (event->len > 0 && event->wd == target_folder_ && target_name_ == event->name) {
        reported = true;
      }
    }
  }
  return reported;
}

bool FileChangeWatch::Changed() {
  // The watch is made before the look, so a change between the two is
  // reported at the next call. A watch made only now saw nothing of what
  // happened before: the folder and the file may have appeared together.
  const bool watched = watch_ >= 0;
  WatchFolder();
  const bool reported = inotify_ >= 0 && FolderReported();
  if (changed_) WatchAround();
  if (looked_ && watched && watch_ >= 0 && !link_ && !reported) return false;
  return Compare();
}

void FileChangeWatch::WatchAround() {
  WatchFolder();
  // Watching a folder that is watched already gives its watch again and
  // reports nothing; a watch removed reports that it went, so only a watch
  // that moved elsewhere is removed.
  int above = -1;
  if (watch_ < 0) {
    for (std::filesystem::path up = file_.parent_path().parent_path(); above < 0; up = up.parent_path()) {
      above = inotify_add_watch(inotify_, up.c_str(), kAboveEvents);
      if (up == up.parent_path()) break;
    }
  }
  if (above_ >= 0 && above_ != above) inotify_rm_watch(inotify_, above_);
  above_ = above;

  std::error_code error;
  int target_folder = -1;
  std::filesystem::path target;
  if (std::filesystem::is_symlink(file_, error)) target = std::filesystem::canonical(file_, error);
  if (!error && !target.empty())
    target_folder = inotify_add_watch(inotify_, target.parent_path().c_str(), kFolderEvents | IN_MASK_ADD);
  if (target_folder_ >= 0 && target_folder_ != target_folder && target_folder_ != watch_)
    inotify_rm_watch(inotify_, target_folder_);
  target_folder_ = target_folder;
  target_name_ = target_folder >= 0 ? target.filename().string() : std::string();
}

bool FileChangeWatch::Compare() {
  struct stat now {};
  const bool exists = ::stat(file_.c_str(), &now) == 0;
  struct stat entry {};
  link_ = ::lstat(file_.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
  const bool same =
      looked_ && exists == existed_ &&
      (!exists || (now.st_dev == last_.st_dev && now.st_ino == last_.st_ino && now.st_size == last_.st_size &&
                   now.st_mtim.tv_sec == last_.st_mtim.tv_sec && now.st_mtim.tv_nsec == last_.st_mtim.tv_nsec &&
                   now.st_ctim.tv_sec == last_.st_ctim.tv_sec && now.st_ctim.tv_nsec == last_.st_ctim.tv_nsec));
  looked_ = true;
  existed_ = exists;
  last_ = now;
  return !same;
}

}  // namespace veloxa
