// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/drive_c.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

namespace veloxa {
namespace {

TEST(DriveCTest, RootIsInTheUserDataFolder) {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home == nullptr) GTEST_SKIP() << "run through tests/isolated.sh, which sets XDG_DATA_HOME";
  EXPECT_EQ(DriveCRoot(), std::filesystem::path(data_home) / "veloxa" / "drive_c");
}

TEST(DriveCTest, MapsDriveCPathsIntoTheRoot) {
  struct Case {
    const char* path;
    const char* under_root;
  } cases[] = {
      {"C:\\Windows\\System\\last.dll", "/Windows/System/last.dll"},
      {"c:\\Windows\\System\\homepage.ini", "/Windows/System/homepage.ini"},
      {"C:/Windows/Cookies", "/Windows/Cookies"},
      {"c:/Windows\\Temporary Internet Files/x.dat", "/Windows/Temporary Internet Files/x.dat"},
      {"C:\\Windows\\", "/Windows"},
      {"C:\\\\Windows//System", "/Windows/System"},
      {"C:", ""},
      {"C:\\", ""},
      {"c:/", ""},
      {"C:name.txt", "/name.txt"},
      {"C:\\Windows\\.\\System\\..\\Cookies", "/Windows/Cookies"},
      {"C:\\..\\..\\etc\\passwd", "/etc/passwd"},
  };
  const std::string root = DriveCRoot().string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MapDriveC(c.path).string(), root + c.under_root);
  }
}

TEST(DriveCTest, LeavesOtherPathsAlone) {
  for (const char* path : {"D:\\Windows\\System\\last.dll", "relative\\notes.txt", "notes.txt", "/tmp/notes.txt", "",
                           "C", "\\\\server\\share\\C:\\x", "CC:\\x"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(MapDriveC(path).string(), path);
  }
}

TEST(DriveCTest, CreatesMissingFoldersForTheUserAloneAndLeavesExistingOnes) {
  using std::filesystem::perms;
  test_support::TempDir dir;
  std::filesystem::create_directory(dir / "Windows");
  std::filesystem::permissions(dir / "Windows", perms(0755));
  for (const mode_t mask : {0000, 0022, 0777}) {
    SCOPED_TRACE(mask);
    const auto made = dir / "Windows" / ("Cookies-" + std::to_string(mask));
    const mode_t saved_umask = ::umask(mask);
    const Status created = CreatePrivateFolders(made / "inner" / "");
    ::umask(saved_umask);

    ASSERT_TRUE(created) << created.error();
    EXPECT_EQ(std::filesystem::status(made).permissions(), perms(0700));
    EXPECT_EQ(std::filesystem::status(made / "inner").permissions(), perms(0700));
  }
  EXPECT_EQ(std::filesystem::status(dir / "Windows").permissions(), perms(0755));
  EXPECT_TRUE(CreatePrivateFolders(dir / "Windows"));
  EXPECT_EQ(std::filesystem::status(dir / "Windows").permissions(), perms(0755));
}

TEST(DriveCTest, FolderThatCannotBeMadeIsNamed) {
  test_support::TempDir dir;
  const auto file = dir.Write("System", "a file where a folder should be");
  const Status created = CreatePrivateFolders(file / "Cookies");
  ASSERT_FALSE(created);
  EXPECT_NE(created.error().find(file.string()), std::string::npos) << created.error();
}

}  // namespace
}  // namespace veloxa
