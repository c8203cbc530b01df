// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_services.h"

#include "core/drive_c.h"
#include "support/temp_dir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;
using Names = std::set<std::string>;

Names Entries(const fs::path& folder) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

bool Contains(const Status& status, const std::string& text) { return status.error().find(text) != std::string::npos; }

// A delete whose note of files left on purpose the case does not need.
Status Delete(const std::string& path) {
  std::string left;
  return DeleteMatchingFiles(path, left);
}

// What `action` returns when a user without root's rights runs it: this
// process when it is not root; when it is, a child process of it as the
// user "nobody". Nothing when there is no such user.
std::optional<Status> AsUnprivilegedUser(const std::function<Status()>& action) {
  if (::geteuid() != 0) return action();
  const passwd* nobody = ::getpwnam("nobody");
  int channel[2];
  if (!nobody || ::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
    const Status status = action();
    const std::string& message = status.error();
    ssize_t ignored = ::write(channel[1], message.data(), message.size());
    (void)ignored;
    ::_exit(status.ok() ? 0 : 1);
  }
  ::close(channel[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, got);
  ::close(channel[0]);
  int exit_status = 0;
  ::waitpid(child, &exit_status, 0);
  if (!WIFEXITED(exit_status) || WEXITSTATUS(exit_status) == 2) return std::nullopt;
  return WEXITSTATUS(exit_status) == 0 ? Status::Ok() : Status::Error(message);
}

class FileServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Open to the unprivileged user the permission cases run as.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  }

  // A folder of the test with `names` in it, each holding its own name.
  fs::path Folder(const std::string& name, const Names& names) const {
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    for (const std::string& file : names) WriteBytes(folder / file, file);
    return folder;
  }

  // The test's private temporary folder is closed to other users; the
  // user the permission cases drop to must reach this one.
  TempDir dir{"file-services", ::geteuid() == 0 ? fs::path("/tmp") : fs::temp_directory_path()};
};

TEST_F(FileServicesTest, WildcardsInTheLastPartMatchNamesAsTheyAre) {
  const Names files = {"a.txt",   "b.TXT",       "abc",         "aXc",          "a.b.c", "no dot",
                       "x y.txt", "report1.txt", "report?.txt", "\xC3\xA9.txt", " "};
  struct Case {
    const char* pattern;
    Names deleted;
  } cases[] = {
      {"*.*", files},
      {"*", files},
      {"*.txt", {"a.txt", "x y.txt", "report1.txt", "report?.txt", "\xC3\xA9.txt"}},
      {"*.TXT", {"b.TXT"}},
      {"a?c", {"abc", "aXc"}},
      {"?.txt", {"a.txt", "\xC3\xA9.txt"}},
      {"report?.txt", {"report1.txt", "report?.txt"}},
      {"abc.*", {"abc"}},
      {"a.*", {"a.txt", "a.b.c"}},
      {"*dot", {"no dot"}},
      {"x y.txt", {"x y.txt"}},
      {" ", {" "}},
      {"?", {" "}},
  };
  int folder_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const fs::path folder = Folder("case" + std::to_string(++folder_number), files);
    fs::create_directories(folder / "sub.txt");
    WriteBytes(folder / "sub.txt" / "inner.txt", "kept");

    const Status status = Delete((folder / c.pattern).string());
    EXPECT_TRUE(status.ok()) << status.error();
    Names left = files;
    for (const std::string& name : c.deleted) left.erase(name);
    left.insert("sub.txt");
    EXPECT_EQ(Entries(folder), left);
    EXPECT_EQ(ReadBytes(folder / "sub.txt" / "inner.txt"), "kept");
  }
}

TEST_F(FileServicesTest, APatternLeavesHiddenAndReadOnlyFilesAndSaysWhich) {
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  struct Case {
    const char* pattern;
    Names files;
    Names read_only;
    Names deleted;
    // What the note of files left, or the error, says; nothing at all when
    // empty.
    std::vector<std::string> says;
    bool ok;
  } cases[] = {
      {"*.*",
       {".bashrc", ".profile", ".gitconfig", "notes.txt", "locked.txt"},
       {"locked.txt"},
       {"notes.txt"},
       {"3 hidden files were left, as a pattern does not delete hidden files: \".bashrc\", \".gitconfig\", "
        "\".profile\".",
        "1 read-only file was left, as read-only files are not deleted: \"locked.txt\"."},
       true},
      {"*.txt", {"a.txt", "b.txt", "locked.txt"}, {"locked.txt"}, {"a.txt", "b.txt"}, {"\"locked.txt\""}, true},
      {"*", {"a", "b"}, {}, {"a", "b"}, {}, true},
      {".*", {".bashrc", "a.txt"}, {}, {}, {"No file was deleted in", "1 hidden file was left", "\".bashrc\""}, false},
      {"locked*",
       {"locked1", "locked2", "other"},
       {"locked1", "locked2"},
       {},
       {"No file was deleted in", "2 read-only files were left", "\"locked1\", \"locked2\""},
       false},
      {".bashrc", {".bashrc", ".profile"}, {}, {".bashrc"}, {}, true},
      {"locked.txt", {"locked.txt"}, {"locked.txt"}, {}, {"/locked.txt\" is read-only, so it was not deleted."}, false},
      {"*.log",
       {".01.log", ".02.log", ".03.log", ".04.log", ".05.log", ".06.log", ".07.log", ".08.log", ".09.log", ".10.log",
        ".11.log", ".12.log", "kept"},
       {},
       {},
       {"12 hidden files were left", "\".09.log\", \".10.log\" and 2 more."},
       false},
  };
  int folder_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const fs::path folder = Folder("spared" + std::to_string(++folder_number), c.files);
    // Hidden folders are no files: never deleted, nor named.
    fs::create_directories(folder / ".cache.txt");
    for (const std::string& name : c.read_only) fs::permissions(folder / name, read_only);

    std::string left;
    const Status status = DeleteMatchingFiles((folder / c.pattern).string(), left);
    EXPECT_EQ(status.ok(), c.ok) << status.error();
    const std::string& said = c.ok ? left : status.error();
    for (const std::string& text : c.says) EXPECT_NE(said.find(text), std::string::npos) << said;
    if (c.says.empty()) {
      EXPECT_EQ(said, "");
    }
    EXPECT_EQ(said.find(".cache.txt"), std::string::npos) << said;
    Names kept = c.files;
    for (const std::string& name : c.deleted) kept.erase(name);
    kept.insert(".cache.txt");
    EXPECT_EQ(Entries(folder), kept);
  }
}

TEST_F(FileServicesTest, LinksAreRemovedAndWhatTheyPointAtStays) {
  const fs::path outside = Folder("outside", {"target.txt"});
  fs::create_directories(outside / "folder");
  WriteBytes(outside / "folder" / "inside.txt", "kept");
  const fs::path folder = Folder("links", {"plain.txt"});
  fs::create_symlink(outside / "target.txt", folder / "file-link.txt");
  fs::create_directory_symlink(outside / "folder", folder / "folder-link");
  // The link is no read-only file, whatever its target is.
  fs::permissions(outside / "target.txt", fs::perms::owner_read);

  ASSERT_TRUE(Delete((folder / "*").string()).ok());
  EXPECT_EQ(Entries(folder), Names{});
  EXPECT_EQ(ReadBytes(outside / "target.txt"), "target.txt");
  EXPECT_EQ(ReadBytes(outside / "folder" / "inside.txt"), "kept");
}

TEST_F(FileServicesTest, FailuresSayWhatFailedAndDeleteNothing) {
  const fs::path folder = Folder("some", {"a.txt"});
  fs::create_directories(folder / "sub");
  struct Case {
    fs::path path;
    const char* says;
  } cases[] = {
      {folder / "*.doc", "matches \"*.doc\""},
      {folder / "b.txt", "There is no file"},
      {folder / "sub", "is a folder"},
      {folder / "s?b", "matches"},
      {dir / "missing" / "*.*", "does not exist"},
      {folder / "a.txt" / "*", "is not a folder"},
      {fs::path(folder.string() + "/"), "names a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const Status status = Delete(c.path.string());
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(Contains(status, c.says)) << status.error();
  }
  EXPECT_EQ(Entries(folder), (Names{"a.txt", "sub"}));
}

TEST_F(FileServicesTest, PathsThatNameNoFolderOfThisComputerAreRefused) {
  const fs::path folder = Folder("cwd", {"a.txt", "b.txt"});
  const fs::path started_in = fs::current_path();
  fs::current_path(folder);
  struct Case {
    const char* path;
    const char* says;
  } cases[] = {
      {"*", "is not a whole path"},       {"a.txt", "is not a whole path"},
      {"./*.*", "is not a whole path"},   {" ", "is not a whole path"},
      {"~/a.txt", "is not a whole path"}, {"D:\\*.*", "no drive D:"},
      {"z:/a.txt", "no drive Z:"},        {"\\\\server\\share\\*", "is not a whole path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Status deleted = Delete(c.path);
    EXPECT_TRUE(Contains(deleted, c.says)) << deleted.error();
    EXPECT_TRUE(Contains(CopyFileTo("/etc/hostname", c.path), c.says));
    EXPECT_TRUE(Contains(MoveFileTo(c.path, (folder / "moved").string()), c.says));
  }
  fs::current_path(started_in);
  EXPECT_EQ(Entries(folder), (Names{"a.txt", "b.txt"}));
}

TEST_F(FileServicesTest, DriveCPathsActOnTheDriveFolder) {
  if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "run through tests/isolated.sh, which sets XDG_DATA_HOME";
  const fs::path temp = DriveCRoot() / "Temp";
  fs::remove_all(DriveCRoot());
  WriteBytes(temp / "a.txt", "a");
  WriteBytes(temp / "sub" / "b.txt", "b");
  ASSERT_TRUE(CopyFileTo("C:\\Temp\\a.txt", "c:/Temp/copy.txt").ok());
  EXPECT_EQ(ReadBytes(temp / "copy.txt"), "a");
  ASSERT_TRUE(Delete("C:\\Temp\\*.*").ok());
  EXPECT_EQ(Entries(temp), Names{"sub"});
  fs::remove_all(DriveCRoot());
}

TEST_F(FileServicesTest, OnDriveCAFolderThatIsALinkIsNotFollowed) {
  if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "run through tests/isolated.sh, which sets XDG_DATA_HOME";
  const fs::path outside = Folder("outside", {"keep.txt"});
  fs::remove_all(DriveCRoot());
  fs::create_directories(DriveCRoot() / "Windows");
  fs::create_directory_symlink(outside, DriveCRoot() / "Temp");
  fs::create_directory_symlink(outside, DriveCRoot() / "Windows" / "Cookies");
  WriteBytes(DriveCRoot() / "Windows" / "Temp" / "gone.txt", "x");
  // The trail cleaner's folders hold the trail, hidden and read-only files
  // too.
  WriteBytes(DriveCRoot() / "Windows" / "Temp" / ".lock", "x");
  WriteBytes(DriveCRoot() / "Windows" / "Temp" / "index.dat", "x");
  fs::permissions(DriveCRoot() / "Windows" / "Temp" / "index.dat", fs::perms::owner_read);

  for (const char* trail : {"C:\\Temp\\*.*", "C:\\Windows\\Cookies\\*.*"}) {
    SCOPED_TRACE(trail);
    const Status status = DeleteMatchingFilesOnDriveC(trail);
    EXPECT_TRUE(Contains(status, "is a symbolic link")) << status.error();
  }
  EXPECT_EQ(Entries(outside), Names{"keep.txt"});
  EXPECT_TRUE(DeleteMatchingFilesOnDriveC("C:\\Windows\\Temp\\*.*").ok());
  EXPECT_EQ(Entries(DriveCRoot() / "Windows" / "Temp"), Names{});
  fs::remove_all(DriveCRoot());
}

TEST_F(FileServicesTest, APathTheUserTypesOnDriveCDoesNotLeaveItByALinkedFolder) {
  if (!std::getenv("XDG_DATA_HOME")) GTEST_SKIP() << "run through tests/isolated.sh, which sets XDG_DATA_HOME";
  const fs::path outside = Folder("outside", {"keep.txt"});
  fs::remove_all(DriveCRoot());
  fs::create_directories(DriveCRoot() / "Windows");
  fs::create_directory_symlink(outside, DriveCRoot() / "Temp");
  fs::create_directory_symlink(outside, DriveCRoot() / "Windows" / "Linked");
  WriteBytes(DriveCRoot() / "Windows" / "plain.txt", "plain");
  const std::string temp_link = "\"C:\\Temp\" is a symbolic link to \"" + outside.string() + "\"";
  const std::string deeper_link = "\"C:\\Windows\\Linked\" is a symbolic link";
  struct Case {
    const char* name;
    std::function<Status()> act;
    std::string says;
  } cases[] = {
      {"delete by pattern", [] { return Delete("C:\\Temp\\*.*"); }, temp_link},
      {"delete one file", [] { return Delete("c:/Temp/keep.txt"); }, temp_link},
      {"delete, deeper", [] { return Delete("C:\\Windows\\Linked\\*.*"); }, deeper_link},
      {"delete, through ..", [] { return Delete("C:\\Windows\\..\\Temp\\*.txt"); }, temp_link},
      {"copy from", [&] { return CopyFileTo("C:\\Temp\\keep.txt", (dir / "copied.txt").string()); }, temp_link},
      {"copy to", [] { return CopyFileTo("C:\\Windows\\plain.txt", "C:\\Temp\\keep.txt"); }, temp_link},
      {"move from", [] { return MoveFileTo("C:\\Temp\\keep.txt", "C:\\Windows\\moved.txt"); }, temp_link},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status status = c.act();
    EXPECT_TRUE(Contains(status, c.says)) << status.error();
  }
  EXPECT_EQ(Entries(outside), Names{"keep.txt"});
  EXPECT_EQ(ReadBytes(outside / "keep.txt"), "keep.txt");
  EXPECT_EQ(Entries(DriveCRoot() / "Windows"), (Names{"Linked", "plain.txt"}));
  // The same folder named by its own path is the user's to empty.
  EXPECT_TRUE(Delete((outside / "*.*").string()).ok());
  EXPECT_EQ(Entries(outside), Names{});
  fs::remove_all(DriveCRoot());
}

TEST_F(FileServicesTest, AReadOnlyFolderKeepsItsFilesAndTheErrorNamesTheFirst) {
  const fs::path folder = Folder("read-only", {"a.txt", "b.txt", "c.txt"});
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::optional<Status> status = AsUnprivilegedUser([&] { return Delete((folder / "*.txt").string()); });
  fs::permissions(folder, fs::perms::owner_all);
  if (!status) GTEST_SKIP() << "runs as root and there is no user \"nobody\" to drop to";
  EXPECT_TRUE(Contains(*status, "Cannot delete \"" + folder.string() + "/")) << status->error();
  EXPECT_TRUE(Contains(*status, "permission denied"));
  EXPECT_TRUE(Contains(*status, "2 more files could not be deleted either."));
  EXPECT_EQ(Entries(folder), (Names{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(FileServicesTest, AFileThatCannotBeDeletedDoesNotStopTheOthers) {
  // In a shared folder with the sticky bit, as /tmp is, a user deletes only
  // the files that are the user's own.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to put another user's file beside the user's own";
  const fs::path folder = Folder("shared", {"root.txt"});
  fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
  const std::optional<Status> status = AsUnprivilegedUser([&] {
    WriteBytes(folder / "mine1.txt", "1");
    WriteBytes(folder / "mine2.txt", "2");
    return Delete((folder / "*.*").string());
  });
  if (!status) GTEST_SKIP() << "there is no user \"nobody\" to drop to";
  EXPECT_TRUE(Contains(*status, "Cannot delete \"" + (folder / "root.txt").string() + "\"")) << status->error();
  EXPECT_EQ(Entries(folder), Names{"root.txt"});
}

TEST_F(FileServicesTest, CopyReplacesTheTargetAndKeepsTheSourcesPermissions) {
  const fs::path folder = Folder("copy", {});
  WriteBytes(folder / "source.txt", "new content");
  fs::permissions(folder / "source.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteBytes(folder / "target.txt", "the old content, longer than the new");

  const Status status = CopyFileTo((folder / "source.txt").string(), (folder / "target.txt").string());
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(ReadBytes(folder / "target.txt"), "new content");
  EXPECT_EQ(ReadBytes(folder / "source.txt"), "new content");
  EXPECT_EQ(fs::status(folder / "target.txt").permissions(), fs::status(folder / "source.txt").permissions());
  EXPECT_EQ(Entries(folder), (Names{"source.txt", "target.txt"}));
}

TEST_F(FileServicesTest, CopyOfALargeFileIsByteForByte) {
  std::string bytes(8 * 1024 * 1024 + 12345, '\0');
  std::mt19937 random(7);
  for (char& byte : bytes) byte = static_cast<char>(random());
  const fs::path source = dir.Write("large.bin", bytes);
  ASSERT_TRUE(CopyFileTo(source.string(), (dir / "copy.bin").string()).ok());
  EXPECT_TRUE(ReadBytes(dir / "copy.bin") == bytes);
}

TEST_F(FileServicesTest, CopyWritesThroughALinkToItsTarget) {
  const fs::path folder = Folder("through", {"source.txt", "pointed.txt"});
  fs::create_symlink("pointed.txt", folder / "link.txt");
  fs::create_symlink(folder / "new" / "made.txt", folder / "dangling.txt");
  fs::create_directories(folder / "new");

  ASSERT_TRUE(CopyFileTo((folder / "source.txt").string(), (folder / "link.txt").string()).ok());
  ASSERT_TRUE(CopyFileTo((folder / "source.txt").string(), (folder / "dangling.txt").string()).ok());
  EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
  EXPECT_EQ(ReadBytes(folder / "pointed.txt"), "source.txt");
  EXPECT_EQ(ReadBytes(folder / "new" / "made.txt"), "source.txt");
}

TEST_F(FileServicesTest, CopyRefusesWhatItMustNotReplaceAndChangesNothing) {
  const fs::path folder = Folder("refused", {"source.txt", "other.txt"});
  fs::create_hard_link(folder / "source.txt", folder / "hard-link.txt");
  fs::create_symlink(folder / "source.txt", folder / "soft-link.txt");
  fs::create_directories(folder / "sub");
  ::mkfifo((folder / "fifo").c_str(), 0600);
  struct Case {
    fs::path source;
    fs::path target;
    std::string says;
  } cases[] = {
      {folder / "source.txt", folder / "source.txt", "are the same file"},
      {folder / "source.txt", folder / "hard-link.txt", "are the same file"},
      {folder / "source.txt", folder / "soft-link.txt", "are the same file"},
      {folder / "soft-link.txt", folder / "." / "source.txt", "are the same file"},
      {folder / "source.txt", folder / "sub", "is a folder"},
      {folder / "source.txt", folder / "missing" / "x.txt",
       "The folder \"" + (folder / "missing").string() + "\" does not exist"},
      {folder / "source.txt", folder / "other.txt" / "x.txt", "is not a folder"},
      {folder / "source.txt", folder / "fifo", "is not an ordinary file"},
      {folder / "missing.txt", folder / "other.txt", "There is no file"},
      {folder / "sub", folder / "other.txt", "is a folder, not a file"},
      {folder / "fifo", folder / "other.txt", "is not an ordinary file"},
      {folder / "source.txt", fs::path(folder.string() + "/"), "names a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.string() + " -> " + c.target.string());
    const Status status = CopyFileTo(c.source.string(), c.target.string());
    EXPECT_TRUE(Contains(status, c.says)) << status.error();
  }
  EXPECT_EQ(ReadBytes(folder / "source.txt"), "source.txt");
  EXPECT_EQ(ReadBytes(folder / "other.txt"), "other.txt");
  EXPECT_EQ(Entries(folder), (Names{"source.txt", "other.txt", "hard-link.txt", "soft-link.txt", "sub", "fifo"}));
  EXPECT_TRUE(fs::is_empty(folder / "sub"));
}

TEST_F(FileServicesTest, CopyRefusesATargetTheUserMayNotWrite) {
  const fs::path folder = Folder("guarded", {"source.txt", "locked.txt"});
  fs::permissions(folder, fs::perms::all);
  fs::permissions(folder / "source.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder / "locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::optional<Status> status = AsUnprivilegedUser(
      [&] { return CopyFileTo((folder / "source.txt").string(), (folder / "locked.txt").string()); });
  if (!status) GTEST_SKIP() << "runs as root and there is no user \"nobody\" to drop to";
  EXPECT_TRUE(Contains(*status, "Cannot replace \"" + (folder / "locked.txt").string() + "\": permission denied"))
      << status->error();
  EXPECT_EQ(ReadBytes(folder / "locked.txt"), "locked.txt");
}

TEST_F(FileServicesTest, ACopyThatFailsMidwayLeavesTheOldTargetWhole) {
  const fs::path folder = Folder("interrupted", {});
  const fs::path source = folder / "source.bin";
  WriteBytes(source, std::string(256 * 1024, 'n'));
  WriteBytes(folder / "target.bin", "the old target");
  // The file-size limit stands in for a disk that fills up during the copy.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 64 * 1024;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const Status status = CopyFileTo(source.string(), (folder / "target.bin").string());
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_TRUE(Contains(status, "Cannot copy to \"" + (folder / "target.bin").string() + "\": the file is too large"))
      << status.error();
  EXPECT_EQ(ReadBytes(folder / "target.bin"), "the old target");
  EXPECT_EQ(Entries(folder), (Names{"source.bin", "target.bin"}));
}

TEST_F(FileServicesTest, MoveDeletesOnlyTheFileItCopied) {
  const fs::path folder = Folder("move", {"report?.txt", "report1.txt", "stays.txt"});
  fs::create_directories(folder / "to");

  ASSERT_TRUE(MoveFileTo((folder / "report?.txt").string(), (folder / "to" / "r.txt").string()).ok());
  EXPECT_EQ(ReadBytes(folder / "to" / "r.txt"), "report?.txt");
  EXPECT_EQ(Entries(folder), (Names{"report1.txt", "stays.txt", "to"}));

  // Onto itself, or where the copy fails: the source stays.
  EXPECT_FALSE(MoveFileTo((folder / "stays.txt").string(), (folder / "stays.txt").string()).ok());
  EXPECT_FALSE(MoveFileTo((folder / "stays.txt").string(), (folder / "missing" / "x.txt").string()).ok());
  EXPECT_EQ(ReadBytes(folder / "stays.txt"), "stays.txt");
}

}  // namespace
}  // namespace veloxa
