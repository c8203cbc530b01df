#include "core/text_file.h"

#include "core/drive_c.h"
#include "core/locale_text.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace veloxa {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing reports the error that a delayed write may only show here.
  int close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string ErrnoText(int error) { return std::strerror(error); }

FileRead Refused(const std::filesystem::path& file, const std::string& why) {
  return FileRead{FileRead::Outcome::Refused, {}, "cannot read " + file.string() + ": " + why};
}

Status WriteError(const std::filesystem::path& file, const std::string& why) {
  return Status::Error("cannot write " + file.string() + ": " + why);
}

// A write goes to ".NAME.XXXXXXXX.tmp" beside the file and is renamed over
// it. The writer holds a lock on its temporary file until the rename is
// done, so one that nobody holds is left over from a write that was cut
// short (the program was killed), and the next write removes it.
std::string TempPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

std::filesystem::path TempFileBeside(const std::filesystem::path& file) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x.tmp", g_random_int());
  return file.parent_path() / (TempPrefix(file) + suffix);
}

bool IsTempNameOf(const std::string& name, const std::string& prefix) {
  constexpr std::size_t kHexDigits = 8;
  if (name.size() != prefix.size() + kHexDigits + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return false;
  for (std::size_t i = prefix.size(); i < prefix.size() + kHexDigits; ++i)
    if (!g_ascii_isxdigit(name[i])) return false;
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the file open as `fd`.
bool StillNamed(int fd, const std::filesystem::path& path) {
  struct stat open_file {}, named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(open_file, named);
}

// Removes the temporary files of `file` that no writer holds. A writer of
// another instance of the program keeps its own.
void RemoveLeftOverTempFiles(const std::filesystem::path& file) {
  const std::string prefix = TempPrefix(file);
  std::error_code error;
  for (std::filesystem::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
       entry.increment(error)) {
    if (!IsTempNameOf(entry->path().filename().string(), prefix)) continue;
    Fd temp(::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (temp.get() < 0 || ::flock(temp.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (StillNamed(temp.get(), entry->path())) ::unlink(entry->path().c_str());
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

// Makes the rename itself survive a crash. The new content is already in
// place when this fails, so a failure here is not the caller's concern.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Status WriteBeside(const std::filesystem::path& file, std::string_view content) {
  struct stat old {};
  const bool replacing = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  RemoveLeftOverTempFiles(file);

  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempFileBeside(file);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
    if (fd < 0) continue;
    // Another instance cleaning up may have taken the new file for a left
    // over one before it was locked: start again under another name.
    if (::flock(fd, LOCK_EX) != 0 || !StillNamed(fd, temp)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return WriteError(file, "cannot create a temporary file: " + ErrnoText(errno));

  Fd out(fd);
  // Keeps the lock until the rename is done; closing `out` checks for
  // errors of the write that only closing reports.
  Fd lock(::dup(fd));
  auto fail = [&](int error) {
    out.close();
    ::unlink(temp.c_str());
    return WriteError(file, ErrnoText(error));
  };
  if (lock.get() < 0) return fail(errno);
  // A new file is the user's alone, whatever the umask; a replaced one
  // keeps the mode it had.
  if (::fchmod(out.get(), replacing ? old.st_mode & 07777 : 0600) != 0) return fail(errno);
  if (!WriteAll(out.get(), content)) return fail(errno);
  if (::fsync(out.get()) != 0) return fail(errno);
  if (out.close() != 0) return fail(errno);
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail(errno);
  SyncFolder(file.parent_path());
  return Status::Ok();
}

}  // namespace

FileRead ReadFileBytes(const std::filesystem::path& file, std::size_t limit) {
  Fd in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileRead{};
    return Refused(file, ErrnoText(errno));
  }
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) return Refused(file, ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return Refused(file, "not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > limit)
    return Refused(file, "larger than " + std::to_string(limit) + " bytes");

  FileRead result{FileRead::Outcome::Read, {}, {}};
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < result.bytes.size()) {
    const ssize_t n = ::read(in.get(), result.bytes.data() + got, result.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refused(file, ErrnoText(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  result.bytes.resize(got);
  return result;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\r');
    lines.push_back(FromLocaleText(bytes.substr(0, end)));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    if (next < bytes.size() && bytes[next] == '\n') ++next;
    bytes.remove_prefix(next);
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file, std::size_t limit) {
  const FileRead read = ReadFileBytes(file, limit);
  if (read.outcome != FileRead::Outcome::Read) return {};
  return SplitLines(read.bytes);
}

Status WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
  const std::filesystem::path target =
      file.has_parent_path() ? file : std::filesystem::path(".") / file;
  if (Status folders = CreatePrivateFolders(target.parent_path()); !folders)
    return WriteError(file, folders.error());
  return WriteBeside(target, content);
}

Status WriteLineAtomically(const std::filesystem::path& file, std::string_view line) {
  std::string content = ToLocaleText(line);
  content += "\r\n";
  return WriteFileAtomically(file, content);
}

}  // namespace veloxa
