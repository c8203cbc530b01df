// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's ANSI text files: the state files and the notepad's texts.
//
// A line ends at CR or at CR LF; a lone LF stays in the line; a final line
// without an end marker is still a line. Text is in the locale's encoding;
// bytes that are not valid in it are decoded as Windows-1252, as the old
// program's files were written. Lines come back as UTF-8.
#include "core/status.h"
#include "core/unique_fd.h"
#include "core/write_beside.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veloxa {

inline constexpr std::size_t kDefaultReadLimit = 64u * 1024 * 1024;

// A whole file read in one piece: its bytes, or that there is no such file,
// or why it was refused (the message names the path).
struct FileRead {
  enum class Outcome { Read, Missing, Refused };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
  std::string error;
};

// Opens without blocking and reads only a regular file of at most `limit`
// bytes, so a FIFO or a device in the file's place never hangs the caller.
FileRead ReadFileBytes(const std::filesystem::path& file, std::size_t limit = kDefaultReadLimit);

// The first step of ReadFileBytes, for a reader that takes the bytes in
// pieces: the file open and its size, or why not (`outcome` and `error` as
// ReadFileBytes gives them).
struct OpenedFile {
  FileRead::Outcome outcome = FileRead::Outcome::Missing;
  UniqueFd fd;
  std::size_t size = 0;
  std::string error;
};
OpenedFile OpenForReading(const std::filesystem::path& file, std::size_t limit = kDefaultReadLimit);

// Reads into `to` until it holds `bytes` or the file ends: how many it
// read, or -1 with errno set.
long ReadUpTo(int fd, char* to, std::size_t bytes);

// Splits raw file bytes into decoded lines.
std::vector<std::string> SplitLines(std::string_view bytes);

// Every line of the file. A missing or unreadable file, one that is not a
// regular file (a FIFO or device never blocks the caller) or one larger than
// limit reads as a file without lines.
std::vector<std::string> ReadLines(const std::filesystem::path& file, std::size_t limit = kDefaultReadLimit);

// The state files' modes: a new file is readable by the user only (0600),
// whatever the umask; a file that is replaced keeps its mode.
inline constexpr WriteBesideOptions kStateFileWrite{.keep_mode = true, .mode = 0600};

// Replaces the file with exactly `line` (converted to the locale's encoding)
// followed by CR LF, written to a temporary file beside it and renamed over
// it, so a crash or a full disk midway leaves the old content in place; a
// temporary file left by a write that was killed midway goes at the next
// write into the same folder (write_beside.h). Missing parent folders are
// created open to the user only (0700); the file's mode is as
// kStateFileWrite says.
Status WriteLineAtomically(const std::filesystem::path& file, std::string_view line);

// Replaces the file with `content`, byte for byte (already encoded and in
// the file's line format), with the same guarantee, its mode and links as
// `options` say.
Status WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                           const WriteBesideOptions& options = kStateFileWrite);

}  // namespace veloxa
