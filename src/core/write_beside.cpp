// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/write_beside.h"

#include "core/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace veloxa {

namespace fs = std::filesystem;

namespace {

using Failure = WriteBesideResult::Failure;

// As many links as the kernel follows in one path before it gives up.
constexpr int kMaxLinks = 40;
constexpr std::string_view kMarker = ".veloxa-";
constexpr std::string_view kTmp = ".tmp";
constexpr std::size_t kHexDigits = 8;
constexpr std::string_view kOldCopyPrefix = ".veloxa-copy-";
constexpr std::size_t kOldCopyLetters = 6;

WriteBesideResult Failed(Failure failure, int error, const fs::path& file) {
  return WriteBesideResult{failure, error, file};
}

// Where the content goes: the end of the chain of links that starts at
// `path` (a file that need not exist yet), or the error that stops it.
int FollowLinks(fs::path& path) {
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    link.resize(static_cast<std::size_t>(length));
    path = path.parent_path() / fs::path(link);
  }
  return ELOOP;
}

bool IsHex(std::string_view text) {
  for (char c : text)
    if (!g_ascii_isxdigit(c)) return false;
  return true;
}

bool IsAlphanumeric(std::string_view text) {
  for (char c : text)
    if (!g_ascii_isalnum(c)) return false;
  return true;
}

// ".NAME.veloxa-XXXXXXXX.tmp" for any NAME.
bool IsTemporaryName(std::string_view entry) {
  const std::size_t tail = kMarker.size() + kHexDigits + kTmp.size();
  if (entry.size() <= tail + 1 || entry.front() != '.' || !entry.ends_with(kTmp)) return false;
  const std::string_view marked = entry.substr(entry.size() - tail);
  return marked.starts_with(kMarker) && IsHex(marked.substr(kMarker.size(), kHexDigits));
}

// What earlier versions left: ".veloxa-copy-XXXXXX" (mkstemp's letters), and
// ".NAME.XXXXXXXX.tmp" for the file being written.
bool IsOldTemporaryName(std::string_view entry, std::string_view name) {
  if (entry.size() == kOldCopyPrefix.size() + kOldCopyLetters && entry.starts_with(kOldCopyPrefix))
    return IsAlphanumeric(entry.substr(kOldCopyPrefix.size()));
  const std::size_t head = 1 + name.size() + 1;
  return entry.size() == head + kHexDigits + kTmp.size() && entry.front() == '.' &&
         entry.substr(1, name.size()) == name && entry[head - 1] == '.' && entry.ends_with(kTmp) &&
         IsHex(entry.substr(head, kHexDigits));
}

// NAME cut at a character so that the temporary file's name is not longer
// than a folder takes.
std::string_view NameInTemporary(std::string_view name) {
  const std::size_t room = NAME_MAX - (1 + kMarker.size() + kHexDigits + kTmp.size());
  if (name.size() <= room) return name;
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

std::string TemporaryName(std::string_view name) {
  char digits[kHexDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", g_random_int());
  return "." + std::string(NameInTemporary(name)) + std::string(kMarker) + digits + std::string(kTmp);
}

// Whether `entry` in the folder still names the file open as `fd`.
bool StillNamed(int folder, const std::string& entry, int fd) {
  struct stat open_file {
  }, named{};
  return ::fstat(fd, &open_file) == 0 && ::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

std::vector<std::string> LeftoverCandidates(int folder, std::string_view name) {
  std::vector<std::string> found;
  const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR* listing = own < 0 ? nullptr : ::fdopendir(own);
  if (!listing) {
    if (own >= 0) ::close(own);
    return found;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entry_name = entry->d_name;
    if (IsTemporaryName(entry_name) || IsOldTemporaryName(entry_name, name)) found.emplace_back(entry_name);
  }
  ::closedir(listing);
  return found;
}

// Removes the temporary files in the folder that no living writer holds.
void RemoveLeftovers(int folder, std::string_view name) {
  for (const std::string& entry : LeftoverCandidates(folder, name)) {
    UniqueFd temporary(::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!temporary.ok() || ::fstat(temporary.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (::flock(temporary.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Renamed into place meanwhile, or removed and made again by another.
    if (StillNamed(folder, entry, temporary.get())) ::unlinkat(folder, entry.c_str(), 0);
  }
}

int Lock(int fd) {
  int result;
  do result = ::flock(fd, LOCK_EX);
  while (result != 0 && errno == EINTR);
  return result;
}

// Makes the temporary file, locked. Another writer cleaning up may take it
// for a leftover in the moment between making and locking it: then it is
// made again under another name.
int CreateTemporary(int folder, std::string_view name, mode_t mode, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(name);
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    // A file system without locks has no leftovers told apart either:
    // nobody's cleaning up can take the file.
    if (Lock(fd) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
      const int error = errno;
      ::close(fd);
      ::unlinkat(folder, temporary.c_str(), 0);
      errno = error;
      return -1;
    }
    if (StillNamed(folder, temporary, fd)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Refuses what the options say must not be replaced.
Failure Refusal(const WriteBesideOptions& options, const fs::path& file, const struct stat& old, int& error) {
  if (options.only_writable_files && S_ISDIR(old.st_mode)) return Failure::kIsFolder;
  if (options.not_over && options.not_over->device == old.st_dev && options.not_over->inode == old.st_ino)
    return Failure::kSameFile;
  if (!options.only_writable_files) return Failure::kNone;
  if (!S_ISREG(old.st_mode)) return Failure::kNotRegular;
  // The system's own answer (rights, ACLs, a read-only disk): replacing is
  // a rename, which the folder allows even over a file the user may not
  // write.
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
    error = errno;
    return Failure::kNotWritable;
  }
  return Failure::kNone;
}

// Gives the temporary file the mode and owner it is to have, `replaced`
// being the regular file it replaces, if any; returns 0 or the error.
int GiveModeAndOwner(int fd, const WriteBesideOptions& options, const struct stat* replaced) {
  // Only a privileged writer may give the file back to its owner; anyone
  // else's makes it theirs, as a new file would be. The owner goes first:
  // changing it clears the set-id bits.
  if (replaced && options.keep_owner && ::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 && errno != EPERM)
    return errno;
  if (replaced && options.keep_mode) return ::fchmod(fd, replaced->st_mode & 07777) == 0 ? 0 : errno;
  // Made with `mode` already, the umask's share taken.
  if (options.umask_applies) return 0;
  return ::fchmod(fd, options.mode) == 0 ? 0 : errno;
}

}  // namespace

WriteBesideResult WriteBeside(const fs::path& path, const WriteBesideOptions& options,
                              const ContentWriter& write_content) {
  fs::path file = path.has_parent_path() ? path : fs::path(".") / path;
  if (options.follow_links)
    if (const int error = FollowLinks(file); error != 0) return Failed(Failure::kTarget, error, file);

  struct stat old {};
  const bool replacing = ::stat(file.c_str(), &old) == 0;
  if (!replacing && errno != ENOENT && errno != ENOTDIR) return Failed(Failure::kTarget, errno, file);
  if (replacing) {
    int error = 0;
    if (const Failure refused = Refusal(options, file, old, error); refused != Failure::kNone)
      return Failed(refused, error, file);
  }

  UniqueFd folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return Failed(Failure::kFolder, errno, file);
  const std::string name = file.filename().string();
  RemoveLeftovers(folder.get(), name);

  // Only a regular file has a mode and an owner worth keeping.
  const bool replacing_file = replacing && S_ISREG(old.st_mode);
  std::string temporary;
  UniqueFd out(CreateTemporary(folder.get(), name, options.umask_applies ? options.mode : 0600, temporary));
  if (!out.ok()) return Failed(Failure::kTemporary, errno, file);
  // Holds the lock until the rename is done, while `out` is closed before
  // it to hear of the write's late errors.
  UniqueFd lock(::fcntl(out.get(), F_DUPFD_CLOEXEC, 0));
  const auto fail = [&](int error) {
    out.Close();
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return Failed(Failure::kWrite, error, file);
  };
  if (!lock.ok()) return fail(errno);

  if (const int error = GiveModeAndOwner(out.get(), options, replacing_file ? &old : nullptr); error != 0)
    return fail(error);
  if (const int error = write_content(out.get()); error != 0) return fail(error);
  if (::fsync(out.get()) != 0) return fail(errno);
  if (out.Close() != 0) return fail(errno);
  if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) return fail(errno);
  // The rename reaches the disk only with its folder; the new content is in
  // place already when this fails.
  ::fsync(folder.get());
  return WriteBesideResult{Failure::kNone, 0, file};
}

WriteBesideResult WriteBeside(const fs::path& file, const WriteBesideOptions& options,
                              std::initializer_list<std::string_view> parts) {
  return WriteBeside(file, options, [parts](int fd) {
    for (std::string_view part : parts)
      if (const int error = WriteAll(fd, part); error != 0) return error;
    return 0;
  });
}

}  // namespace veloxa
