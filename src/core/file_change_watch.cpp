#include "core/file_change_watch.h"

namespace veloxa {

bool FileChangeWatch::Changed() {
  struct stat now {};
  const bool exists = ::stat(file_.c_str(), &now) == 0;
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
