// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the state files: only their last line counts, and a file polled
// five times a second is read again only when it changed; texts from pages
// are bounded before they are shown.
#include "core/display_text.h"
#include "core/file_change_watch.h"
#include "core/last_line.h"
#include "core/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <utility>

namespace veloxa {
namespace {

using test_support::TempDir;
using test_support::WriteBytes;
using namespace std::string_literals;

// The lines as a reader of every line sees them; the last is the one kept.
std::optional<std::string> LastOfAllLines(const std::string& bytes) {
  const std::vector<std::string> lines = SplitLines(bytes);
  if (lines.empty()) return std::nullopt;
  return lines.back();
}

TEST(LastLine, IsTheLastOfAllLines) {
  for (const std::string& bytes :
       {""s, "a"s, "a\r\n"s, "a\r"s, "a\r\nb"s, "a\r\nb\r\n"s, "a\rb\r"s, "\r\n"s, "\r"s, "\r\r"s, "a\r\r\n"s,
        "a\r\n\n"s, "a\n"s, "a\nb"s, "\n\r\n"s, "first\r\nlast line \r\n"s, "caf\xe9\r\n"s, "x\r\n\x00y"s}) {
    EXPECT_EQ(LastLine(bytes), LastOfAllLines(bytes)) << testing::PrintToString(bytes);
  }
  std::mt19937 random(7);
  const char alphabet[] = {'a', '\r', '\n'};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    for (int n = random() % 8; n > 0; --n) bytes += alphabet[random() % 3];
    EXPECT_EQ(LastLine(bytes), LastOfAllLines(bytes)) << testing::PrintToString(bytes);
  }
}

TEST(LastLine, TakesTheLastOfManyLinesWithoutSplittingThemAll) {
  const std::string bytes = std::string(20'000'000, '\r') + "http://last/";
  EXPECT_EQ(LastLine(bytes), "http://last/");
}

TEST(FileChangeWatch, SeesEveryKindOfChangeAndNothingElse) {
  TempDir dir;
  const std::filesystem::path file = dir / "homepage.ini";
  FileChangeWatch watch(file);
  EXPECT_TRUE(watch.Changed()) << "the first look";
  EXPECT_FALSE(watch.Changed()) << "still missing";
  WriteBytes(file, "http://a/\r\n");
  EXPECT_TRUE(watch.Changed()) << "appeared";
  EXPECT_FALSE(watch.Changed());
  EXPECT_FALSE(watch.Changed());
  // An edit of the same size in place, a moment later (within one tick of
  // the file system's clock two writes look alike).
  const auto written = std::filesystem::last_write_time(file);
  WriteBytes(file, "http://b/\r\n");
  std::filesystem::last_write_time(file, written + std::chrono::milliseconds(20));
  EXPECT_TRUE(watch.Changed()) << "rewritten";
  ASSERT_TRUE(WriteLineAtomically(file, "http://c/").ok());
  EXPECT_TRUE(watch.Changed()) << "replaced";
  std::filesystem::remove(file);
  EXPECT_TRUE(watch.Changed()) << "removed";
  EXPECT_FALSE(watch.Changed());
}

TEST(FileChangeWatch, FollowsItsFolderAndALinkedFile) {
  TempDir dir;
  const std::filesystem::path folder = dir / "System";
  const std::filesystem::path file = folder / "homepage.ini";
  FileChangeWatch watch(file);
  EXPECT_TRUE(watch.Changed()) << "the first look";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(watch.Changed()) << "a folder without the file";
  WriteBytes(file, "http://a/\r\n");
  EXPECT_TRUE(watch.Changed()) << "appeared in a folder made after the watch";
  EXPECT_FALSE(watch.Changed());

  // The folder replaced by another one holding the file.
  std::filesystem::rename(folder, dir / "Old");
  std::filesystem::create_directory(folder);
  WriteBytes(file, "http://b/\r\n");
  EXPECT_TRUE(watch.Changed()) << "a new folder";
  EXPECT_FALSE(watch.Changed());
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(watch.Changed()) << "the folder gone";
  std::filesystem::create_directory(folder);
  WriteBytes(file, "http://b/\r\n");
  EXPECT_TRUE(watch.Changed()) << "the folder and the file made together";
  EXPECT_FALSE(watch.Changed());
  WriteBytes(dir / "Old" / "homepage.ini", "http://old/\r\n");
  EXPECT_FALSE(watch.Changed()) << "the old folder is not the file's";
  WriteBytes(file, "http://c/\r\n");
  EXPECT_TRUE(watch.Changed()) << "written in the new folder";

  // A linked file changes where its target lives.
  std::filesystem::remove(file);
  std::filesystem::create_symlink(dir / "Old" / "homepage.ini", file);
  EXPECT_TRUE(watch.Changed()) << "now a link";
  EXPECT_FALSE(watch.Changed());
  WriteBytes(dir / "Old" / "homepage.ini", "http://target/\r\n");
  EXPECT_TRUE(watch.Changed()) << "the link's target written";
}

// Given a callback, the watch tells of each change from the main loop by
// itself: the events are there as soon as the write returns.
TEST(FileChangeWatch, ToldOnTheMainLoopAlsoOfFoldersMadeLaterAndOfALinksTarget) {
  TempDir dir;
  const std::filesystem::path file = dir / "veloxa" / "System" / "homepage.ini";
  bool told = false;
  FileChangeWatch watch(file, [&] { told = true; });
  const auto told_now = [&] {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return std::exchange(told, false);
  };
  EXPECT_FALSE(told_now()) << "nothing happened yet";
  WriteBytes(file, "http://a/\r\n");
  EXPECT_TRUE(told_now()) << "written with the folders above it";
  WriteBytes(dir / "veloxa" / "homepage.ini", "http://elsewhere/\r\n");
  WriteBytes(dir / "veloxa" / "System" / "other.ini", "x");
  EXPECT_FALSE(told_now()) << "other files";
  ASSERT_TRUE(WriteLineAtomically(file, "http://b/").ok());
  EXPECT_TRUE(told_now()) << "replaced";

  std::filesystem::remove_all(file.parent_path());
  EXPECT_TRUE(told_now()) << "the folder gone";
  WriteBytes(file, "http://c/\r\n");
  EXPECT_TRUE(told_now()) << "the folder made again";

  std::filesystem::remove(file);
  WriteBytes(dir / "target" / "home.ini", "http://d/\r\n");
  std::filesystem::create_symlink(dir / "target" / "home.ini", file);
  EXPECT_TRUE(told_now()) << "now a link";
  WriteBytes(dir / "target" / "home.ini", "http://e/\r\n");
  EXPECT_TRUE(told_now()) << "the link's target written";
  WriteBytes(dir / "target" / "other.ini", "x");
  EXPECT_FALSE(told_now()) << "beside the link's target";
}

TEST(BoundedForDisplay, KeepsShortTextsAndCutsLongOnesAtACharacter) {
  EXPECT_EQ(BoundedForDisplay("", 4), "");
  EXPECT_EQ(BoundedForDisplay("abcd", 4), "abcd");
  EXPECT_EQ(BoundedForDisplay("abcde", 4), "abcd...");
  // Four characters of two bytes each fit although the bytes do not.
  EXPECT_EQ(BoundedForDisplay("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
  EXPECT_EQ(BoundedForDisplay("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 2), "\xe2\x82\xac\xe2\x82\xac...");
  const std::string huge(16 * 1024 * 1024, 'x');
  const std::string shown = BoundedForDisplay(huge);
  EXPECT_EQ(shown, std::string(kDisplayTextLimit, 'x') + "...");
}

}  // namespace
}  // namespace veloxa
