// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_services.h"

#include "core/drive_c.h"
#include "core/error_text.h"
#include "core/unique_fd.h"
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

Status FolderError(const fs::path& folder, int error) {
  if (error == ENOENT) return Status::Error("The folder " + Quoted(folder) + " does not exist.");
  if (error == ENOTDIR) return Status::Error(Quoted(folder) + " is not a folder.");
  return Status::Error("Cannot open the folder " + Quoted(folder) + ": " + ErrorReason(error) + ".");
}

Status DeleteError(const fs::path& file, int error) {
  return Status::Error("Cannot delete " + Quoted(file) + ": " + ErrorReason(error) + ".");
}

Status WriteError(const fs::path& target, int error) {
  return Status::Error("Cannot copy to " + Quoted(target) + ": " + ErrorReason(error) + ".");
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

// How many of the files a delete left it names, so that a folder full of
// them still gives a message that fits on the screen.
constexpr std::size_t kNamesListed = 10;

// What a delete by pattern leaves: the user's delete spares hidden and
// read-only files; the trail cleaner's takes every file.
enum class Spare { kNothing, kHiddenAndReadOnly };

bool IsHidden(std::string_view name) { return !name.empty() && name[0] == '.'; }

// No one may write it, whoever deletes it: root's rights to write anyway
// do not make a file the user protected fair game. A link is never
// read-only; deleting it leaves its target as it is.
bool IsReadOnly(const struct stat& info) {
  return !S_ISLNK(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool IsReadOnly(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && IsReadOnly(info);
}

std::string NameList(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  const std::size_t listed = std::min(names.size(), kNamesListed);
  std::string list;
  for (std::size_t i = 0; i < listed; ++i) list += (i == 0 ? "\"" : ", \"") + names[i] + "\"";
  if (names.size() > listed) list += " and " + std::to_string(names.size() - listed) + " more";
  return list;
}

std::string FilesWereLeft(std::size_t count, const char* kind) {
  return std::to_string(count) + " " + kind + (count == 1 ? " file was left" : " files were left");
}

// The files a pattern matched and left on purpose, and why; empty when
// there are none.
std::string LeftNote(const std::vector<std::string>& hidden, const std::vector<std::string>& read_only) {
  std::string note;
  if (!hidden.empty())
    note = FilesWereLeft(hidden.size(), "hidden") + ", as a pattern does not delete hidden files: " + NameList(hidden) +
           ".";
  if (!read_only.empty()) {
    if (!note.empty()) note += "\n";
    note += FilesWereLeft(read_only.size(), "read-only") +
            ", as read-only files are not deleted: " + NameList(read_only) + ".";
  }
  return note;
}

Status DeleteOne(int folder, const fs::path& file, Spare spare) {
  struct stat info {};
  if (::fstatat(folder, file.filename().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return Status::Error("There is no file " + Quoted(file) + ".");
    return DeleteError(file, errno);
  }
  if (S_ISDIR(info.st_mode)) return Status::Error(Quoted(file) + " is a folder; folders are not deleted.");
  if (spare == Spare::kHiddenAndReadOnly && IsReadOnly(info))
    return Status::Error(Quoted(file) + " is read-only, so it was not deleted.");
  if (::unlinkat(folder, file.filename().c_str(), 0) != 0) return DeleteError(file, errno);
  return Status::Ok();
}

struct Entry {
  ino_t inode;
  std::string name;
};

// The names in the open folder that match, folders left out, and apart
// from them the hidden ones that are spared. All are read before any is
// deleted, so deleting does not disturb the reading.
Status ListMatching(int folder, const fs::path& path, std::string_view pattern, Spare spare,
                    std::vector<Entry>& matching, std::vector<std::string>& hidden) {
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
    if (is_folder) continue;
    if (spare == Spare::kHiddenAndReadOnly && IsHidden(name)) {
      hidden.emplace_back(name);
    } else {
      matching.push_back({entry->d_ino, std::string(name)});
    }
  }
  const int error = errno;
  ::closedir(listing);
  if (error != 0) return FolderError(path, error);
  return Status::Ok();
}

Status DeleteIn(int folder, const fs::path& path, const std::string& part, Spare spare, std::string& left) {
  if (!HasWildcards(part)) return DeleteOne(folder, path / part, spare);
  std::vector<Entry> entries;
  std::vector<std::string> hidden, read_only;
  if (Status listed = ListMatching(folder, path, part, spare, entries, hidden); !listed) return listed;
  if (entries.empty() && hidden.empty())
    return Status::Error("No file in the folder " + Quoted(path) + " matches \"" + part + "\".");
  // In the order of their inodes, as find and rm go, a large folder's
  // inode table is walked once instead of at random.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.inode < b.inode; });

  std::string first_failure;
  int first_error = 0;
  std::size_t failures = 0, deleted = 0;
  for (const Entry& entry : entries) {
    if (spare == Spare::kHiddenAndReadOnly && IsReadOnly(folder, entry.name)) {
      read_only.push_back(entry.name);
      continue;
    }
    if (::unlinkat(folder, entry.name.c_str(), 0) == 0) {
      ++deleted;
      continue;
    }
    // Gone meanwhile, or made a folder meanwhile: nothing to delete.
    if (errno == ENOENT || errno == EISDIR) continue;
    if (failures++ == 0) {
      first_failure = entry.name;
      first_error = errno;
    }
  }
  const std::string note = LeftNote(hidden, read_only);
  if (failures == 0 && deleted == 0 && !note.empty())
    return Status::Error("No file was deleted in " + Quoted(path) + ".\n" + note);
  if (failures == 0) {
    left = note;
    return Status::Ok();
  }
  std::string message = DeleteError(path / first_failure, first_error).error();
  if (failures == 2) message += " 1 more file could not be deleted either.";
  if (failures > 2) message += " " + std::to_string(failures - 1) + " more files could not be deleted either.";
  if (!note.empty()) message += "\n" + note;
  return Status::Error(message);
}

// "/tmp/" names the folder itself.
Status NamesAFile(const fs::path& host) {
  if (host.filename().empty()) return Status::Error(Quoted(host) + " names a folder, not a file.");
  return Status::Ok();
}

// Where the link at `link` points, as it is written; empty when it cannot
// be read.
std::string LinkText(const fs::path& link) {
  std::string text(PATH_MAX, '\0');
  const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
  text.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
  return text;
}

// The user who types a path on drive C means the drive: a folder on the
// way that is a symbolic link could lead anywhere outside it.
Status NoFolderLinkOnDriveC(const fs::path& host) {
  const fs::path root = DriveCRoot();
  fs::path at = root;
  std::string typed = "C:";
  for (const fs::path& step : host.lexically_relative(root).parent_path()) {
    at /= step;
    typed += "\\" + step.string();
    struct stat info {};
    // What is missing, the operation itself reports.
    if (::lstat(at.c_str(), &info) != 0) return Status::Ok();
    if (!S_ISLNK(info.st_mode)) continue;
    const std::string target = LinkText(at);
    return Status::Error("\"" + typed + "\" is a symbolic link" + (target.empty() ? "" : " to \"" + target + "\"") +
                         "; a folder of drive C that is a link is not followed.");
  }
  return Status::Ok();
}

// Opens the folder that holds the last part of `host`, a path below the
// drive folder, from the drive folder down a folder at a time, following
// no link: what is deleted there is always inside the drive folder, even
// when a folder on the way is made a link meanwhile.
Status OpenOnDriveC(const fs::path& host, UniqueFd& directory, fs::path& folder) {
  const fs::path root = DriveCRoot();
  if (host == root) return Status::Error(Quoted(host) + " names a folder, not a file.");
  directory = UniqueFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.ok()) return FolderError(root, errno);
  folder = root;
  for (const fs::path& step : host.lexically_relative(root).parent_path()) {
    folder /= step;
    UniqueFd next(::openat(directory.get(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.ok()) {
      const int error = errno;
      struct stat info {};
      if (::fstatat(directory.get(), step.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return Status::Error(Quoted(folder) + " is a symbolic link; it is not followed.");
      return FolderError(folder, error);
    }
    directory = std::move(next);
  }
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

Status OpenSource(const fs::path& source, UniqueFd& in, struct stat& info) {
  in = UniqueFd(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!in.ok() || ::fstat(in.get(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Status::Error("There is no file " + Quoted(source) + ".");
    return Status::Error("Cannot read " + Quoted(source) + ": " + ErrorReason(errno) + ".");
  }
  if (S_ISDIR(info.st_mode)) return Status::Error(Quoted(source) + " is a folder, not a file.");
  if (!S_ISREG(info.st_mode)) return Status::Error(Quoted(source) + " is not an ordinary file.");
  return Status::Ok();
}

// What the user is told of a copy that was not written.
Status CopyError(const WriteBesideResult& result, const fs::path& source, const fs::path& target) {
  using Failure = WriteBesideResult::Failure;
  switch (result.failure) {
    case Failure::kNone:
      return Status::Ok();
    case Failure::kFolder:
      return FolderError(result.file.parent_path(), result.error);
    case Failure::kIsFolder:
      return Status::Error(Quoted(target) + " is a folder: give the path of the file to write, name and all.");
    case Failure::kSameFile:
      return Status::Error(Quoted(source) + " and " + Quoted(target) + " are the same file; nothing was copied.");
    case Failure::kNotRegular:
      return Status::Error(Quoted(target) + " is not an ordinary file; it is not replaced.");
    case Failure::kNotWritable:
      return Status::Error("Cannot replace " + Quoted(target) + ": " + ErrorReason(result.error) + ".");
    case Failure::kTemporary:
      return Status::Error("Cannot write in the folder " + Quoted(result.file.parent_path()) + ": " +
                           ErrorReason(result.error) + ".");
    case Failure::kTarget:
    case Failure::kWrite:
      break;
  }
  return WriteError(target, result.error);
}

Status Copy(const fs::path& source, const fs::path& target, struct stat& copied) {
  UniqueFd in;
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
  if (read_error != 0) return Status::Error("Cannot read " + Quoted(source) + ": " + ErrorReason(read_error) + ".");
  return CopyError(written, source, target);
}

}  // namespace

Status ToHostPath(std::string_view typed, fs::path& host) {
  if (OnDriveC(typed)) {
    host = MapDriveC(typed);
    return NoFolderLinkOnDriveC(host);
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

Status DeleteMatchingFiles(std::string_view path, std::string& left) {
  left.clear();
  fs::path host;
  if (Status mapped = ToHostPath(path, host); !mapped) return mapped;
  if (Status named = NamesAFile(host); !named) return named;
  fs::path folder = host.parent_path();
  UniqueFd directory;
  if (OnDriveC(path)) {
    if (Status opened = OpenOnDriveC(host, directory, folder); !opened) return opened;
  } else {
    directory = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.ok()) return FolderError(folder, errno);
  }
  return DeleteIn(directory.get(), folder, host.filename().string(), Spare::kHiddenAndReadOnly, left);
}

Status DeleteMatchingFilesOnDriveC(std::string_view path) {
  if (!OnDriveC(path)) return Status::Error("\"" + std::string(path) + "\" is not on drive C:.");
  const fs::path host = MapDriveC(path);
  UniqueFd directory;
  fs::path folder;
  if (Status opened = OpenOnDriveC(host, directory, folder); !opened) return opened;
  std::string left;
  return DeleteIn(directory.get(), folder, host.filename().string(), Spare::kNothing, left);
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
  if (::unlink(from.c_str()) != 0)
    return Status::Error(copied_to + " could not be deleted: " + ErrorReason(errno) + ".");
  return Status::Ok();
}

}  // namespace veloxa
