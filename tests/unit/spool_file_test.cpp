// SPDX-License-Identifier: GPL-3.0-or-later
// The scratch file behind the address list: every piece comes back whole,
// while it waits for the writer, once it is on disk, and when the disk
// refuses it.
#include "core/spool_file.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace veloxa {
namespace {

using test_support::TempDir;

struct Piece {
  off_t offset;
  std::string text;
};

// Pieces of different sizes and contents, as long addresses are.
std::vector<Piece> AppendPieces(SpoolFile& spool, int count) {
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    std::string text = "http://a.test/?n=" + std::to_string(i) + "&pad=" + std::string(1000 + 37 * i, 'a' + i % 26);
    pieces.push_back({spool.Append(text), text});
  }
  return pieces;
}

void ExpectAllReadBack(const SpoolFile& spool, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) EXPECT_EQ(spool.Read(piece.offset, piece.text.size()), piece.text);
}

off_t SizeOnDisk(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? info.st_size : -1;
}

// The writer is a thread of its own: wait for it (without a bound on how
// long it may take) rather than guess.
void WaitUntilOnDisk(int fd, off_t size) {
  while (SizeOnDisk(fd) < size) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(SpoolFile, GivesBackEveryPieceBeforeAndAfterItIsWritten) {
  TempDir dir;
  const int fd = open(dir.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const int watch = dup(fd);
  SpoolFile spool{UniqueFd(fd)};

  const std::vector<Piece> pieces = AppendPieces(spool, 200);
  ExpectAllReadBack(spool, pieces);

  const Piece& last = pieces.back();
  WaitUntilOnDisk(watch, last.offset + static_cast<off_t>(last.text.size()));
  ExpectAllReadBack(spool, pieces);
  std::string on_disk(last.text.size(), '\0');
  ASSERT_EQ(pread(watch, on_disk.data(), on_disk.size(), last.offset), static_cast<ssize_t>(on_disk.size()));
  EXPECT_EQ(on_disk, last.text);
  close(watch);
}

TEST(SpoolFile, KeepsWhatTheDiskRefusesAfterAppendReturned) {
  // A file opened for reading only refuses every write, as a full disk
  // would, and only the writer thread finds out.
  TempDir dir;
  const std::string name = dir.path() / "read-only";
  close(open(name.c_str(), O_CREAT | O_WRONLY, 0600));
  SpoolFile spool{UniqueFd(open(name.c_str(), O_RDONLY | O_CLOEXEC))};

  const std::vector<Piece> pieces = AppendPieces(spool, 50);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ExpectAllReadBack(spool, pieces);
}

TEST(SpoolFile, ClearForgetsThePiecesAndEmptiesTheFile) {
  TempDir dir;
  const int fd = open(dir.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const int watch = dup(fd);
  SpoolFile spool{UniqueFd(fd)};
  const std::vector<Piece> old = AppendPieces(spool, 100);

  spool.Clear();
  EXPECT_EQ(spool.Read(old.back().offset, old.back().text.size()), std::nullopt);
  EXPECT_EQ(SizeOnDisk(watch), 0);

  const std::vector<Piece> fresh = AppendPieces(spool, 3);
  ExpectAllReadBack(spool, fresh);
  WaitUntilOnDisk(watch, fresh.back().offset + static_cast<off_t>(fresh.back().text.size()));
  ExpectAllReadBack(spool, fresh);
  close(watch);
}

}  // namespace
}  // namespace veloxa
