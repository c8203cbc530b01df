#include "core/file_services.h"

#include "core/drive_c.h"
#include "core/write_beside.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace veloxa {

namespace fs = std::filesystem;

namespace {

// The most the kernel is asked to copy at once; it may copy less.
constexpr std::size_t kCopyChunk = std::size_t{1} << 30;
constexpr std::size_t kReadBuffer = std::size_t{1} << 20;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }

  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string Reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "permission denied";
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file is too large";
    case EROFS: return "the disk is read-only";
    case EBUSY:
    case ETXTBSY: return "the file is in use";
    case ENAMETOOLONG: return "the name is too long";
    case ELOOP: return "too many symbolic links";
    default: return std::strerror(error);
  }
}

Status FolderError(const fs::path& folder, int error) {
  if (error == ENOENT) return Status::Error("The folder " + Quoted(folder) + " does not exist.");
  if (error == ENOTDIR) return Status::Error(Quoted(folder) + " is not a folder.");
  return Status::Error("Cannot open the folder " + Quoted(folder) + ": " + Reason(error) + ".");
}

Status DeleteError(const fs::path& file, int error) {
  return Status::Error("Cannot delete " + Quoted(file) + ": " + Reason(error) + ".");
}

Status WriteError(const fs::path& target, int error) {
  return Status::Error("Cannot copy to " + Quoted(target) + ": " + Reason(error) + ".");
}

// One character of UTF-8 text, so that "?" stands for "é" as for "e"; a
// byte that starts no character counts as one.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  return at;
}

bool Glob(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = NextCharacter(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Let the last "*" take one more character and try again from there.
      p = star + 1;
      resume = NextCharacter(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool HasWildcards(std::string_view part) { return part.find_first_of("*?") != std::string_view::npos; }

Status DeleteOne(int folder, const fs::path& file) {
  struct stat info {};
  if (::fstatat(folder, file.filename().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Status::Error("There is no file " + Quoted(file) + ".");
    return DeleteError(file, errno);
  }
  if (S_ISDIR(info.st_mode)) return Status::Error(Quoted(file) + " is a folder; folders are not deleted.");
  if (::unlinkat(folder, file.filename().c_str(), 0) != 0) return DeleteError(file, errno);
  return Status::Ok();
}

struct Entry {
  ino_t inode;
  std::string name;
};

// The names in the open folder that match, folders left out. All are read
// before any is deleted, so deleting does not disturb the reading.
Status ListMatching(int folder, const fs::path& path, std::string_view pattern, std::vector<Entry>& matching) {
  const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR* listing = own < 0 ? nullptr : ::fdopendir(own);
  if (!listing) {
    const int error = errno;
    if (own >= 0) ::close(own);
    return FolderError(path, error);
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !NameMatches(pattern, name)) continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      is_folder = ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    }
    if (!is_folder) matching.push_back({entry->d_ino, std::string(name)});
  }
  const int error = errno;
  ::closedir(listing);
  if (error != 0) return FolderError(path, error);
  return Status::Ok();
}

Status DeleteIn(int folder, const fs::path& path, const std::string& part) {
  if (!HasWildcards(part)) return DeleteOne(folder, path / part);
  std::vector<Entry> entries;
  if (Status listed = ListMatching(folder, path, part, entries); !listed) return listed;
  if (entries.empty()) return Status::Error("No file in the folder " + Quoted(path) + " matches \"" + part + "\".");
  // In the order of their inodes, as find and rm go, a large folder's
  // inode table is walked once instead of at random.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.inode < b.inode; });

  std::string first_failure;
  int first_error = 0;
  std::size_t failures = 0;
  for (const Entry& entry : entries) {
    if (::unlinkat(folder, entry.name.c_str(), 0) == 0) continue;
    // Gone meanwhile, or made a folder meanwhile: nothing to delete.
    if (errno == ENOENT || errno == EISDIR) continue;
    if (failures++ == 0) {
      first_failure = entry.name;
      first_error = errno;
    }
  }
  if (failures == 0) return Status::Ok();
  std::string message = DeleteError(path / first_failure, first_error).error();
  if (failures == 2) message += " 1 more file could not be deleted either.";
  if (failures > 2) message += " " + std::to_string(failures - 1) + " more files could not be deleted either.";
  return Status::Error(message);
}

// "/tmp/" names the folder itself.
Status NamesAFile(const fs::path& host) {
  if (host.filename().empty()) return Status::Error(Quoted(host) + " names a folder, not a file.");
  return Status::Ok();
}

bool OnDriveC(std::string_view typed) {
  return typed.size() >= 2 && (typed[0] == 'C' || typed[0] == 'c') && typed[1] == ':';
}

// Returns 0 or the error that stopped the copy; one in reading the source
// is also left in `read_error`.
int CopyBytes(int in, int out, int& read_error) {
  bool in_kernel = true;
  std::vector<char> buffer;
  for (;;) {
    ssize_t copied = 0;
    bool reading = false;
    if (in_kernel) {
      copied = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
      // Between file systems, or where the kernel cannot: go on by hand
      // from where it stopped.
      if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        in_kernel = false;
        continue;
      }
    } else {
      buffer.resize(kReadBuffer);
      copied = ::read(in, buffer.data(), buffer.size());
      reading = true;
      for (ssize_t done = 0; copied > 0 && done < copied;) {
        const ssize_t written = ::write(out, buffer.data() + done, static_cast<std::size_t>(copied - done));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        done += written;
      }
    }
    if (copied == 0) return 0;
    if (copied < 0 && errno != EINTR) {
      if (reading) read_error = errno;
      return errno;
    }
  }
}

Status OpenSource(const fs::path& source, Fd& in, struct stat& info) {
  in = Fd(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!in.ok() || ::fstat(in.get(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Status::Error("There is no file " + Quoted(source) + ".");
    return Status::Error("Cannot read " + Quoted(source) + ": " + Reason(errno) + ".");
  }
  if (S_ISDIR(info.st_mode)) return Status::Error(Quoted(source) + " is a folder, not a file.");
  if (!S_ISREG(info.st_mode)) return Status::Error(Quoted(source) + " is not a regular file.");
  return Status::Ok();
}

// What the user is told of a copy that was not written.
Status CopyError(const WriteBesideResult& result, const fs::path& source, const fs::path& target) {
  using Failure = WriteBesideResult::Failure;
  switch (result.failure) {
    case Failure::kNone: return Status::Ok();
    case Failure::kFolder: return FolderError(result.file.parent_path(), result.error);
    case Failure::kIsFolder:
      return Status::Error(Quoted(target) + " is a folder: give the path of the file to write, name and all.");
    case Failure::kSameFile:
      return Status::Error(Quoted(source) + " and " + Quoted(target) + " are the same file; nothing was copied.");
    case Failure::kNotRegular: return Status::Error(Quoted(target) + " is not a regular file; it is not replaced.");
    case Failure::kNotWritable:
      return Status::Error("Cannot replace " + Quoted(target) + ": " + Reason(result.error) + ".");
    case Failure::kTemporary:
      return Status::Error("Cannot write in the folder " + Quoted(result.file.parent_path()) + ": " +
                           Reason(result.error) + ".");
    case Failure::kTarget:
    case Failure::kWrite: break;
  }
  return WriteError(target, result.error);
}

Status Copy(const fs::path& source, const fs::path& target, struct stat& copied) {
  Fd in;
  if (Status opened = OpenSource(source, in, copied); !opened) return opened;
  if (Status named = NamesAFile(target); !named) return named;
  // Written through a link to its file, onto a regular file the user may
  // write, with the source's permission bits; never onto the source.
  const WriteBesideOptions options{.not_over = FileId{copied.st_dev, copied.st_ino},
                                   .follow_links = true,
                                   .only_writable_files = true,
                                   .mode = static_cast<mode_t>(copied.st_mode & 0777)};
  int read_error = 0;
  const WriteBesideResult written =
      WriteBeside(target, options, [&](int out) { return CopyBytes(in.get(), out, read_error); });
  if (read_error != 0) return Status::Error("Cannot read " + Quoted(source) + ": " + Reason(read_error) + ".");
  return CopyError(written, source, target);
}

}  // namespace

Status ToHostPath(std::string_view typed, fs::path& host) {
  if (OnDriveC(typed)) {
    host = MapDriveC(typed);
    return Status::Ok();
  }
  if (typed.size() >= 2 && typed[1] == ':' && std::isalpha(static_cast<unsigned char>(typed[0]))) {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    return Status::Error("There is no drive " + std::string(1, drive) + ": here; only C: is known.");
  }
  if (!typed.empty() && typed[0] == '/') {
    host = fs::path(typed);
    return Status::Ok();
  }
  return Status::Error("\"" + std::string(typed) + "\" is not a whole path: start it with C:\\ or with /.");
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  if (Glob(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         Glob(pattern.substr(0, pattern.size() - 2), name);
}

Status DeleteMatchingFiles(std::string_view path) {
  fs::path host;
  if (Status mapped = ToHostPath(path, host); !mapped) return mapped;
  if (Status named = NamesAFile(host); !named) return named;
  const fs::path folder = host.parent_path();
  Fd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.ok()) return FolderError(folder, errno);
  return DeleteIn(directory.get(), folder, host.filename().string());
}

Status DeleteMatchingFilesOnDriveC(std::string_view path) {
  if (!OnDriveC(path)) return Status::Error("\"" + std::string(path) + "\" is not on drive C:.");
  const fs::path root = DriveCRoot();
  const fs::path host = MapDriveC(path);
  if (host == root) return Status::Error(Quoted(host) + " names a folder, not a file.");
  const fs::path inside = host.lexically_relative(root);

  Fd directory(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.ok()) return FolderError(root, errno);
  fs::path folder = root;
  for (const fs::path& step : inside.parent_path()) {
    folder /= step;
    Fd next(::openat(directory.get(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.ok()) {
      const int error = errno;
      struct stat info {};
      if (::fstatat(directory.get(), step.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return Status::Error(Quoted(folder) + " is a symbolic link; it is not followed.");
      return FolderError(folder, error);
    }
    directory = std::move(next);
  }
  return DeleteIn(directory.get(), folder, inside.filename().string());
}

Status CopyFileTo(std::string_view source, std::string_view target) {
  fs::path from, to;
  if (Status mapped = ToHostPath(source, from); !mapped) return mapped;
  if (Status mapped = ToHostPath(target, to); !mapped) return mapped;
  struct stat copied {};
  return Copy(from, to, copied);
}

Status MoveFileTo(std::string_view source, std::string_view target) {
  fs::path from, to;
  if (Status mapped = ToHostPath(source, from); !mapped) return mapped;
  if (Status mapped = ToHostPath(target, to); !mapped) return mapped;
  struct stat copied {};
  if (Status done = Copy(from, to, copied); !done) return done;

  const std::string copied_to = "The file was copied to " + Quoted(to) + ", but " + Quoted(from);
  struct stat now {};
  if (::stat(from.c_str(), &now) != 0 || now.st_dev != copied.st_dev || now.st_ino != copied.st_ino)
    return Status::Error(copied_to + " is another file now, so it was not deleted.");
  if (::unlink(from.c_str()) != 0) return Status::Error(copied_to + " could not be deleted: " + Reason(errno) + ".");
  return Status::Ok();
}

}  // namespace veloxa
