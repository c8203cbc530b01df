#include "core/save_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace veloxa {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

Status Refused(const std::filesystem::path& file, const std::string& why) {
  return Status::Error("cannot save " + file.string() + ": " + why);
}

Status RefusedErrno(const std::filesystem::path& file, int error) {
  return Refused(file, std::strerror(error));
}

// Where the content goes: the file itself, or the end of its chain of
// symbolic links (which need not exist yet).
bool ResolveLinks(std::filesystem::path& target, int& error) {
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
      error = errno;
      return error == ENOENT;
    }
    if (!S_ISLNK(info.st_mode)) return true;
    if (hops == kMaxLinks) {
      error = ELOOP;
      return false;
    }
    std::error_code failed;
    const std::filesystem::path next = std::filesystem::read_symlink(target, failed);
    if (failed) {
      error = failed.value();
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself survive a crash; the new content is in place
// already when this fails.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", g_random_int());
    temp = target.parent_path() / ("." + target.filename().string() + suffix + ".tmp");
    // A new document gets the usual 0666 less the user's umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

Status SaveFile(const std::filesystem::path& file, std::string_view content) { return SaveFile(file, {content}); }

Status SaveFile(const std::filesystem::path& file, std::initializer_list<std::string_view> parts) {
  std::filesystem::path target = file.has_parent_path() ? file : std::filesystem::path(".") / file;
  int error = 0;
  if (!ResolveLinks(target, error)) return RefusedErrno(file, error);

  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    if (!S_ISREG(old.st_mode)) return Refused(file, "not a regular file");
    // The system's own answer to whether this user may write the file.
    const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return RefusedErrno(file, errno);
    ::close(probe);
  }

  std::filesystem::path temp;
  int fd = CreateTempBeside(target, temp);
  if (fd < 0) return RefusedErrno(file, errno);
  const auto fail = [&](int why) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return RefusedErrno(file, why);
  };
  // Only a privileged user may hand the file back to its old owner; anyone
  // else's save makes it theirs, as a new file would be. The owner goes
  // first: changing it clears the set-id bits.
  if (replacing && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return fail(errno);
  if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
  for (std::string_view part : parts)
    if (!WriteAll(fd, part)) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
  SyncFolder(target.parent_path());
  return Status::Ok();
}

}  // namespace veloxa
