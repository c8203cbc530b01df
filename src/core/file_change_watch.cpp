#include "core/file_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace veloxa {

namespace {
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                        IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
}  // namespace

FileChangeWatch::FileChangeWatch(std::filesystem::path file)
    : file_(std::move(file)), name_(file_.filename().string()) {
  // Without inotify (no instances left) every look compares.
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FileChangeWatch::~FileChangeWatch() {
  if (inotify_ >= 0) close(inotify_);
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
      } else if (event->len > 0 && name_ == event->name) {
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
  if (looked_ && watched && watch_ >= 0 && !link_ && !reported) return false;
  return Compare();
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
