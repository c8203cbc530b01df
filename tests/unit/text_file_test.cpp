// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_file.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>

namespace veloxa {
namespace {

using test_support::ReadBytes;
using test_support::TempDir;

using namespace std::string_literals;
using Lines = std::vector<std::string>;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
  void TearDown() override { std::setlocale(LC_ALL, "C.UTF-8"); }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  TempDir dir;
};

struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

TEST_F(TextFileTest, SplitsAtCrAndCrLfAndDecodesEachLine) {
  const LineCase cases[] = {
      {"empty file", ""s, {}},
      {"CR", "a\rb\r"s, {"a", "b"}},
      {"CR LF", "a\r\nb\r\n"s, {"a", "b"}},
      {"lone LF stays in the line", "a\nb\r\n\n"s, {"a\nb", "\n"}},
      {"last line without an end", "a\r\nlast"s, {"a", "last"}},
      {"blank lines and blanks kept", "\r\n \r\n x \r\n"s, {"", " ", " x "}},
      {"CR before CR LF", "a\r\r\nb"s, {"a", "", "b"}},
      {"valid UTF-8 kept", "caf\xC3\xA9 \xE2\x82\xAC\r\n"s, {"café €"}},
      {"invalid bytes as Windows-1252", "caf\xE9 \x80\x9F\r\n"s, {"café €Ÿ"}},
      {"undefined Windows-1252 bytes as C1 controls", "\x81\x8D\x8F\x90\x9D"s, {"\u0081\u008D\u008F\u0090\u009D"}},
      {"cut-off sequence", "\xE2\x82"s, {"â‚"}},
      {"overlong sequence", "\xC0\xAF"s, {"À¯"}},
      {"surrogate", "\xED\xA0\x80"s, {"í\u00A0€"}},
      {"NUL", "a\0b\r\n"s, {"a\uFFFDb"}},
      {"NUL inside a sequence", "\xC3\0"s, {"Ã\uFFFD"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines lines = SplitLines(c.bytes);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines)
      EXPECT_TRUE(g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr)) << line;
  }
}

TEST_F(TextFileTest, EveryHighByteDecodesAsWindows1252) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    const char raw = static_cast<char>(byte);
    gsize written = 0;
    gchar* reference = g_convert(&raw, 1, "UTF-8", "WINDOWS-1252", nullptr, &written, nullptr);
    // The converter leaves the five undefined bytes out; they keep their
    // C1 code points.
    std::string expected;
    if (reference) {
      expected.assign(reference, written);
      g_free(reference);
    } else {
      ASSERT_TRUE(byte >= 0x80 && byte <= 0x9F);
      expected = {static_cast<char>(0xC2), raw};
    }
    EXPECT_EQ(SplitLines(std::string(1, raw)), Lines{expected});
  }
}

TEST_F(TextFileTest, NonUtf8LocaleConvertsAndWritesQuestionMarks) {
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(SplitLines("plain\r\ncaf\xE9\r\n"), (Lines{"plain", "café"}));

  const auto file = dir.path() / "last.dll";
  ASSERT_TRUE(WriteLineAtomically(file, "café €"));
  EXPECT_EQ(ReadBytes(file), "caf? ?\r\n");
}

TEST_F(TextFileTest, ReadsATenMegabyteFile) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) {
    std::string line = std::to_string(i);
    line.resize(98, 'x');
    bytes += line + "\r\n";
  }
  ASSERT_EQ(bytes.size(), 10000000u);
  const Lines lines = ReadLines(dir.Write("big.txt", bytes));
  ASSERT_EQ(lines.size(), 100000u);
  EXPECT_EQ(lines.front(), "0" + std::string(97, 'x'));
  EXPECT_EQ(lines.back(), "99999" + std::string(93, 'x'));
}

TEST_F(TextFileTest, FileOverTheLimitReadsAsNoLines) {
  const auto file = dir.Write("homepage.ini", std::string(98, 'a') + "\r\n");
  EXPECT_EQ(ReadLines(file, 100), Lines{std::string(98, 'a')});
  EXPECT_EQ(ReadLines(file, 99), Lines{});
  EXPECT_EQ(ReadFileBytes(file, 99).outcome, FileRead::Outcome::Refused);
}

TEST_F(TextFileTest, NoRegularFileReadsAsNoLinesWithoutBlocking) {
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    std::filesystem::path path;
    FileRead::Outcome outcome;
  } cases[] = {
      {dir.path() / "missing", FileRead::Outcome::Missing},
      {dir.path() / "missing-folder" / "last.dll", FileRead::Outcome::Missing},
      {fifo, FileRead::Outcome::Refused},
      {dir.path() / "folder", FileRead::Outcome::Refused},
      {"/dev/zero", FileRead::Outcome::Refused},
  };
  // A reader that blocks or reads a device to its end never returns; the
  // alarm ends the test program instead of hanging it.
  ::alarm(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ReadLines(c.path), Lines{});
    const FileRead read = ReadFileBytes(c.path);
    EXPECT_EQ(read.outcome, c.outcome);
    if (c.outcome == FileRead::Outcome::Refused) {
      EXPECT_NE(read.error.find(c.path.string()), std::string::npos) << read.error;
    }
  }
  ::alarm(0);
}

TEST_F(TextFileTest, WritesExactlyTheLineAndCrLf) {
  const auto file = dir.path() / "last.dll";
  for (const std::string& line : {""s, "http://example.org/a b "s, "café"s, "two\nparts"s}) {
    SCOPED_TRACE(line);
    dir.Write("last.dll", "http://a.much.longer.old.address.example/\r\nsecond\r\n");
    ASSERT_TRUE(WriteLineAtomically(file, line));
    EXPECT_EQ(ReadBytes(file), line + "\r\n");
    EXPECT_EQ(ReadLines(file), Lines{line});
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"last.dll"});
}

std::filesystem::perms ModeOf(const std::filesystem::path& path) {
  return std::filesystem::symlink_status(path).permissions();
}

// The state files hold the user's trail: whatever the umask lets through,
// what the program creates is the user's alone.
TEST_F(TextFileTest, NewFoldersAndFilesAreTheUsersAloneWhateverTheUmask) {
  using std::filesystem::perms;
  for (const mode_t mask : {0000, 0777}) {
    SCOPED_TRACE(mask);
    const auto drive = dir.path() / ("drive-" + std::to_string(mask));
    std::filesystem::create_directory(drive);
    std::filesystem::permissions(drive, perms(0755));
    const auto file = drive / "Windows" / "System" / "last.dll";

    const mode_t saved_umask = ::umask(mask);
    const Status written = WriteLineAtomically(file, "http://a/");
    ::umask(saved_umask);

    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(ModeOf(drive / "Windows"), perms(0700));
    EXPECT_EQ(ModeOf(drive / "Windows" / "System"), perms(0700));
    EXPECT_EQ(ModeOf(file), perms(0600));
    EXPECT_EQ(ModeOf(drive), perms(0755));
  }
}

TEST_F(TextFileTest, ReplacedFileKeepsItsMode) {
  const mode_t saved_umask = ::umask(0);
  for (const auto mode : {0644, 0640, 0604}) {
    SCOPED_TRACE(mode);
    const auto file = dir.Write("homepage.ini", "http://old/\r\n");
    std::filesystem::permissions(file, std::filesystem::perms(mode));
    ASSERT_TRUE(WriteLineAtomically(file, "http://b/"));
    EXPECT_EQ(ModeOf(file), std::filesystem::perms(mode));
    EXPECT_EQ(ReadBytes(file), "http://b/\r\n");
  }
  ::umask(saved_umask);
}

// A write killed after its temporary file was complete but before the
// rename leaves ".last.dll.XXXXXXXX.tmp" behind: the next write of the same
// file removes it, and only it.
TEST_F(TextFileTest, NextWriteRemovesTemporaryFilesLeftOverByAKilledWrite) {
  dir.Write(".last.dll.0badf00d.tmp", "http://killed.example/\r\n");
  dir.Write(".last.dll.12345678.tmp", "");
  const std::vector<std::string> others = {".homepage.ini.0badf00d.tmp", ".last.dll.tmp", "last.dll.0badf00d.tmp",
                                           ".last.dll.0badf00g.tmp", ".last.dll.0badf00d0.tmp"};
  for (const std::string& name : others) dir.Write(name, "not a left-over of last.dll");

  const auto file = dir.path() / "last.dll";
  ASSERT_TRUE(WriteLineAtomically(file, "http://a/"));

  std::vector<std::string> expected = others;
  expected.push_back("last.dll");
  std::vector<std::string> entries = Entries();
  std::sort(entries.begin(), entries.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(ReadBytes(file), "http://a/\r\n");
}

// Another instance of the program writing the same file at the same moment
// holds its temporary file locked; that one is not a left-over.
TEST_F(TextFileTest, TemporaryFileOfAWriteStillGoingOnIsKept) {
  const auto busy = dir.Write(".last.dll.76543210.tmp", "half wri");
  const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const auto file = dir.path() / "last.dll";
  ASSERT_TRUE(WriteLineAtomically(file, "http://a/"));
  EXPECT_TRUE(std::filesystem::exists(busy));

  ::close(held);
  ASSERT_TRUE(WriteLineAtomically(file, "http://b/"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"last.dll"});
}

TEST_F(TextFileTest, WriteCutShortKeepsTheOldContent) {
  const auto file = dir.Write("last.dll", "http://old.example/\r\n");
  // A file size limit makes the write fail midway, as a full disk does.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64;
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status written = WriteLineAtomically(file, "http://new.example/" + std::string(1000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_handler);

  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find(file.string()), std::string::npos) << written.error();
  EXPECT_EQ(ReadBytes(file), "http://old.example/\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"last.dll"});
}

TEST_F(TextFileTest, WriteThatCannotBeDoneReportsThePath) {
  dir.Write("plain-file", "x");
  dir.Write("folder/inside", "kept");
  for (const auto& file : {dir.path() / "plain-file" / "System" / "last.dll", dir.path() / "folder"}) {
    SCOPED_TRACE(file);
    const Status written = WriteLineAtomically(file, "http://a/");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(file.string()), std::string::npos) << written.error();
  }
  EXPECT_EQ(ReadBytes(dir.path() / "folder" / "inside"), "kept");
  EXPECT_EQ(Entries().size(), 2u);
}

}  // namespace
}  // namespace veloxa
