// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file so that nothing is lost on the way: the new content goes
// to a temporary file beside it, is flushed to the disk and renamed over
// the file, so the file is the old one or the new one whole, whatever
// happens midway. The notepad's save, the file utilities' copy, the state
// files and the settings file all write this way; the options say how each
// treats links, modes and owners.
//
// A writer that is killed midway leaves its temporary file behind, and
// every write removes the ones of dead writers from its folder before it
// makes its own. A temporary file is named ".NAME.veloxa-XXXXXXXX.tmp" (NAME
// the file's name, cut short where the whole would be too long a name, X
// random hex digits) and its writer holds an flock(2) lock on it from the
// moment it is made until it has been renamed. The kernel drops the lock
// when its holder ends, however it ends, so a file of that name that can be
// locked is a dead writer's, and one that cannot belongs to a write still
// going on (in this process or in another) and stays. The name keeps the
// files of other programs out of reach; the lock needs no process ids,
// which another process may have taken since. (A file opened with O_TMPFILE
// has no name to leave, but linking it in still takes a named step before
// the rename over an existing file, and not every file system has it.) On
// a file system without locks nothing is taken for a leftover.
//
// The temporary files of earlier versions, which no writer locked, go the
// same way: ".veloxa-copy-XXXXXX" of the copy, and ".NAME.XXXXXXXX.tmp"
// of the notepad's save and the state files when NAME itself is written.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace veloxa {

// A file's identity on its disk, whatever path names it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
};

struct WriteBesideOptions {
  // The file the content is read from, which is refused as the one to
  // replace.
  std::optional<FileId> not_over = std::nullopt;
  // A symbolic link at the path, and the chain of links it starts, is
  // followed and the file at its end replaced or made; otherwise the link
  // itself is replaced by the file.
  bool follow_links = false;
  // What is at the path must be a regular file the writer may write, or it
  // is refused and left alone; otherwise whatever the folder lets a rename
  // replace is replaced.
  bool only_writable_files = false;
  // The umask (or the folder's default ACL) takes its share of `mode`, as
  // for any new file a program makes; otherwise `mode` is given exactly.
  bool umask_applies = false;
  // A regular file that is replaced keeps its own permission bits instead.
  bool keep_mode = false;
  // A regular file that is replaced keeps its owner and group where the
  // writer may give them (a privileged one may); otherwise it becomes the
  // writer's.
  bool keep_owner = false;
  // The permission bits of the written file.
  mode_t mode = 0600;
};

struct WriteBesideResult {
  enum class Failure {
    kNone,
    kTarget,       // the links could not be followed or the path looked at
    kFolder,       // the folder cannot be opened
    kIsFolder,     // a folder is at the path (only_writable_files)
    kSameFile,     // the path names `not_over`
    kNotRegular,   // a FIFO, device or socket is at the path (only_writable_files)
    kNotWritable,  // the writer may not write the file (only_writable_files)
    kTemporary,    // no temporary file can be made in the folder
    kWrite,        // writing, flushing or renaming failed; the file is as it was
  };
  Failure failure = Failure::kNone;
  // The system's error number, where the failure has one.
  int error = 0;
  // Where the content goes: the path, or the end of its links.
  std::filesystem::path file;

  bool ok() const { return failure == Failure::kNone; }
};

// Writes the whole content into the temporary file open as `fd`; returns 0,
// or the error number of the failure.
using ContentWriter = std::function<int(int fd)>;

// Replaces `file` with what `write_content` writes, or with `parts` one
// after another. A path without a folder is in the current folder; missing
// folders are not made.
WriteBesideResult WriteBeside(const std::filesystem::path& file, const WriteBesideOptions& options,
                              const ContentWriter& write_content);
WriteBesideResult WriteBeside(const std::filesystem::path& file, const WriteBesideOptions& options,
                              std::initializer_list<std::string_view> parts);

}  // namespace veloxa
