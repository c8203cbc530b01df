// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/save_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempDir;

class SaveFileTest : public ::testing::Test {
 protected:
  // What the folder holds: no temporary file may be left behind.
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t Mode(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  TempDir dir{"save-file"};
};

TEST_F(SaveFileTest, WritesTheBytesAndCreatesANewFileWithTheUsersMask) {
  const mode_t old_mask = ::umask(022);
  const Status saved = SaveFile(dir / "new.txt", std::string("a\r\n\0b\xE9\r\n", 8));
  ::umask(old_mask);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(ReadBytes(dir / "new.txt"), std::string("a\r\n\0b\xE9\r\n", 8));
  EXPECT_EQ(Mode(dir / "new.txt"), 0644u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"new.txt"});
}

TEST_F(SaveFileTest, ReplacingAFileKeepsItsPermissionBits) {
  for (mode_t mode : {0600, 0640, 0755, 0666}) {
    SCOPED_TRACE(mode);
    const fs::path file = dir.Write("kept.txt", "old content that is longer\r\n");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(SaveFile(file, "new\r\n"));
    EXPECT_EQ(ReadBytes(file), "new\r\n");
    EXPECT_EQ(Mode(file), mode);
  }
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"kept.txt"});
}

TEST_F(SaveFileTest, SavingThroughASymbolicLinkReplacesItsTarget) {
  const fs::path target = dir.Write("real/target.txt", "old\r\n");
  struct Link {
    const char* name;
    fs::path points_to;
  };
  for (const Link& link :
       {Link{"absolute", target}, Link{"relative", "real/target.txt"}, Link{"chained", "absolute"}}) {
    SCOPED_TRACE(link.name);
    fs::create_symlink(link.points_to, dir / link.name);
    const std::string content = std::string("saved through ") + link.name + "\r\n";
    const Status saved = SaveFile(dir / link.name, content);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(fs::is_symlink(dir / link.name));
    EXPECT_EQ(ReadBytes(target), content);
  }
  // A link to a file that is not there yet creates it.
  fs::create_symlink("real/later.txt", dir / "dangling");
  ASSERT_TRUE(SaveFile(dir / "dangling", "later\r\n"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(ReadBytes(dir / "real" / "later.txt"), "later\r\n");
  EXPECT_EQ(Entries(dir / "real"), (std::vector<std::string>{"later.txt", "target.txt"}));
}

TEST_F(SaveFileTest, WhatCannotBeSavedIsRefusedWithThePathAndLeftAlone) {
  dir.Write("plain", "x");
  dir.Write("folder/inside", "kept");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  struct Refusal {
    const char* name;
    fs::path file;
    const char* reason;
  };
  for (const Refusal& c :
       {Refusal{"missing folder", dir / "missing" / "a.txt", "its folder does not exist"},
        Refusal{"folder that is a file", dir / "plain" / "a.txt", "a part of its path is not a folder"},
        Refusal{"a folder", dir / "folder", "it is a folder"},
        Refusal{"a FIFO", dir / "fifo", "it is not an ordinary file"},
        Refusal{"a loop of links", dir / "loop-a", "too many symbolic links"}}) {
    SCOPED_TRACE(c.name);
    const Status saved = SaveFile(c.file, "new\r\n");
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find(c.file.string()), std::string::npos) << saved.error();
    EXPECT_NE(saved.error().find(c.reason), std::string::npos) << saved.error();
  }
  EXPECT_EQ(ReadBytes(dir / "plain"), "x");
  EXPECT_EQ(ReadBytes(dir / "folder" / "inside"), "kept");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"fifo", "folder", "loop-a", "loop-b", "plain"}));
}

// The system decides who may write a file; root may write any, so the
// refusal is tried as an ordinary user there.
TEST_F(SaveFileTest, AFileTheUserMayNotWriteIsRefusedAndKept) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const fs::path file = dir.Write("read-only.txt", "old\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const Status saved = SaveFile(file, "new\r\n");
    const bool named = saved.error().find(file.string()) != std::string::npos &&
                       saved.error().find("permission denied") != std::string::npos;
    ::_exit(saved ? 1 : named ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: the message lacks the path or the reason";
  EXPECT_EQ(ReadBytes(file), "old\r\n");
  EXPECT_EQ(Mode(file), 0444u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"read-only.txt"});
}

TEST_F(SaveFileTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  const fs::path file = dir.Write("document.txt", "the old text\r\n");
  rlimit saved_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
  rlimit small = saved_limit;
  small.rlim_cur = 64;
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status saved = SaveFile(file, std::string(1000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, saved_handler);

  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find(file.string()), std::string::npos) << saved.error();
  EXPECT_EQ(ReadBytes(file), "the old text\r\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"document.txt"});
}

}  // namespace
}  // namespace veloxa
