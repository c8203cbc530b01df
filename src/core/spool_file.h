// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scratch file that takes pieces of text and gives them back by where
// they went. Writing a few hundred megabytes can make the kernel hold the
// writer back for a millisecond and more, so the pieces are written by a
// thread of the file's own: Append only copies, unless the pieces waiting
// for the disk already hold a few megabytes, which is as much memory as a
// flood of appends may take. A piece still waiting, or one the file
// refused, is read back from memory, so nothing appended is lost while the
// file lasts.
#include "core/unique_fd.h"

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace veloxa {

class SpoolFile {
 public:
  explicit SpoolFile(UniqueFd file);
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Where `piece` goes; it can be read back at once.
  off_t Append(std::string piece);
  // The piece of `length` bytes appended at `offset`, or nothing when no
  // piece was appended there since the last Clear.
  std::optional<std::string> Read(off_t offset, std::size_t length) const;
  // Forgets every piece and gives the disk space back.
  void Clear();

 private:
  void WriteWaitingPieces();
  std::optional<std::string> Waiting(off_t offset, std::size_t length) const;

  UniqueFd file_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  // Pieces not yet written, and those the file refused, by offset.
  std::map<off_t, std::string> waiting_;
  std::map<off_t, std::string> refused_;
  std::size_t waiting_bytes_ = 0;
  bool writing_ = false;
  bool ending_ = false;
  off_t end_ = 0;
  std::thread writer_;
};

}  // namespace veloxa
