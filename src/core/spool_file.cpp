// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spool_file.h"

#include <unistd.h>

#include <cerrno>

namespace veloxa {

namespace {
// Enough for the disk to fall behind by a few milliseconds of appends of
// long addresses.
constexpr std::size_t kMaxWaitingBytes = 8u << 20;

bool WriteAt(int fd, const std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool ReadAt(int fd, std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t read = pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    done += static_cast<std::size_t>(read);
  }
  return true;
}
}  // namespace

SpoolFile::SpoolFile(UniqueFd file) : file_(std::move(file)), writer_([this] { WriteWaitingPieces(); }) {}

SpoolFile::~SpoolFile() {
  {
    std::lock_guard hold(lock_);
    ending_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

off_t SpoolFile::Append(std::string piece) {
  std::unique_lock hold(lock_);
  changed_.wait(hold, [this] { return waiting_bytes_ < kMaxWaitingBytes; });
  const off_t offset = end_;
  end_ += static_cast<off_t>(piece.size());
  waiting_bytes_ += piece.size();
  waiting_.emplace(offset, std::move(piece));
  changed_.notify_all();
  return offset;
}

std::optional<std::string> SpoolFile::Read(off_t offset, std::size_t length) const {
  {
    std::lock_guard hold(lock_);
    if (offset < 0 || offset + static_cast<off_t>(length) > end_) return std::nullopt;
    if (std::optional<std::string> piece = Waiting(offset, length)) return piece;
  }
  // Not waiting and not refused: written, and the file only grows until
  // Clear, which runs on the reader's own thread.
  std::string piece(length, '\0');
  if (!ReadAt(file_.get(), piece, offset)) return std::nullopt;
  return piece;
}

std::optional<std::string> SpoolFile::Waiting(off_t offset, std::size_t length) const {
  for (const auto* pieces : {&waiting_, &refused_}) {
    const auto found = pieces->find(offset);
    if (found != pieces->end() && found->second.size() == length) return found->second;
  }
  return std::nullopt;
}

void SpoolFile::Clear() {
  std::unique_lock hold(lock_);
  changed_.wait(hold, [this] { return !writing_; });
  waiting_.clear();
  refused_.clear();
  waiting_bytes_ = 0;
  end_ = 0;
  if (ftruncate(file_.get(), 0) != 0) {
    // The old bytes stay on disk; the offsets start again after them.
    end_ = lseek(file_.get(), 0, SEEK_END);
    if (end_ < 0) end_ = 0;
  }
}

void SpoolFile::WriteWaitingPieces() {
  std::unique_lock hold(lock_);
  while (true) {
    changed_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
    if (ending_) return;
    // The node stays in the map while it is written, so a reader finds it
    // there until it is on disk.
    const auto next = waiting_.begin();
    writing_ = true;
    hold.unlock();
    const bool written = WriteAt(file_.get(), next->second, next->first);
    hold.lock();
    writing_ = false;
    waiting_bytes_ -= next->second.size();
    auto node = waiting_.extract(next);
    if (!written) refused_.insert(std::move(node));
    changed_.notify_all();
  }
}

}  // namespace veloxa
