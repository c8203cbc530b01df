// SPDX-License-Identifier: GPL-3.0-or-later
// The write-beside routine through its three callers: the notepad's save,
// the file utilities' copy and the state files.
#include "core/file_services.h"
#include "core/save_file.h"
#include "core/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempDir;
using Names = std::set<std::string>;

Names Entries(const fs::path& folder) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// More than a writer may write before its file size limit stops it.
constexpr std::size_t kLarge = 4u << 20;
constexpr rlim_t kWriteLimit = 1u << 20;

// A writer that reaches its file size limit stops there, alive, in the
// middle of its write, until the test kills it.
void StopMidway(int) { ::raise(SIGSTOP); }

// One way the program writes a file, into `folder`, with what `content`
// holds: a save or a state file reads it in, a copy copies it.
struct Writer {
  const char* what;
  std::function<Status(const fs::path& content, const fs::path& folder)> write;
  const char* name;
};

const Writer kSave{
    "the notepad's save",
    [](const fs::path& content, const fs::path& folder) { return SaveFile(folder / "notes.txt", ReadBytes(content)); },
    "notes.txt"};
const Writer kCopy{"a copy",
                   [](const fs::path& content, const fs::path& folder) {
                     return CopyFileTo(content.string(), (folder / "copy.bin").string());
                   },
                   "copy.bin"};
const Writer kLastAddress{"the last-address file",
                          [](const fs::path& content, const fs::path& folder) {
                            return WriteLineAtomically(folder / "last.dll", ReadBytes(content));
                          },
                          "last.dll"};
const Writer kHomePage{"the home-page file",
                       [](const fs::path& content, const fs::path& folder) {
                         return WriteLineAtomically(folder / "homepage.ini", ReadBytes(content));
                       },
                       "homepage.ini"};

// A child process that writes a large content with `writer` and stops
// midway, alive, its temporary file half written; it is killed at the end.
class StoppedWriter {
 public:
  StoppedWriter(const Writer& writer, const fs::path& content, const fs::path& folder) : pid_(::fork()) {
    if (pid_ != 0) return;
    std::signal(SIGXFSZ, StopMidway);
    const rlimit limit{kWriteLimit, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    writer.write(content, folder);
    ::_exit(0);
  }
  StoppedWriter(const StoppedWriter&) = delete;
  StoppedWriter& operator=(const StoppedWriter&) = delete;
  ~StoppedWriter() { Kill(); }

  // Whether the writer stopped where its limit stopped it.
  bool Stopped() const {
    int status = 0;
    return pid_ > 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  // Whether the writer was killed, as it was, midway.
  bool Kill() {
    if (pid_ <= 0) return false;
    int status = 0;
    const bool killed = ::kill(pid_, SIGKILL) == 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status);
    pid_ = 0;
    return killed;
  }

 private:
  pid_t pid_;
};

class WriteBesideTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder);
    test_support::WriteBytes(large, std::string(kLarge, 'k'));
    test_support::WriteBytes(small, "small");
  }

  TempDir dir{"write-beside"};
  const fs::path folder = dir / "folder";
  const fs::path large = dir / "large.bin";
  const fs::path small = dir / "small.txt";
};

// A write killed midway leaves its temporary file; the next write into the
// folder removes it, whichever writer it is, and leaves the temporary file
// of a writer that is still at work.
TEST_F(WriteBesideTest, TheNextWriteRemovesWhatAKilledWriteLeftAndKeepsALiveOnes) {
  struct Case {
    const Writer& killed;
    const Writer& next;
  } cases[] = {
      {kSave, kSave}, {kCopy, kCopy}, {kLastAddress, kHomePage}, {kCopy, kSave}, {kSave, kLastAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.killed.what) + ", then " + c.next.what);
    fs::remove_all(folder);
    fs::create_directory(folder);
    StoppedWriter writer(c.killed, large, folder);
    ASSERT_TRUE(writer.Stopped()) << "the writer was to stop at its file size limit";
    const Names midway = Entries(folder);
    ASSERT_EQ(midway.size(), 1u) << "the stopped writer's temporary file";
    const std::string temporary = *midway.begin();
    EXPECT_EQ(fs::file_size(folder / temporary), kWriteLimit);

    const Status beside = c.next.write(small, folder);
    EXPECT_TRUE(beside) << beside.error();
    EXPECT_TRUE(fs::exists(folder / temporary)) << "a live writer's file was taken";

    ASSERT_TRUE(writer.Kill());
    const Status after = c.next.write(small, folder);
    EXPECT_TRUE(after) << after.error();
    EXPECT_EQ(Entries(folder), Names{c.next.name});
    EXPECT_EQ(ReadBytes(folder / c.next.name).substr(0, 5), "small");
  }
}

// A write also removes what earlier versions left midway: their names, no
// lock held. Files of the same look that are not such leftovers stay.
TEST_F(WriteBesideTest, LeftoversOfEarlierVersionsGoAndFilesThatOnlyLookLikeThemStay) {
  const Names leftovers = {".veloxa-copy-Ab12Cd", ".notes.txt.0badf00d.tmp", ".notes.txt.veloxa-0badf00d.tmp",
                           ".copy.bin.veloxa-12345678.tmp"};
  const Names others = {".other.txt.0badf00d.tmp",       ".veloxa-copy-Ab12Cd7",           ".veloxa-copy-Ab-2Cd",
                        "notes.txt.veloxa-0badf00d.tmp", ".notes.txt.veloxa-0badf00g.tmp", ".veloxa-0badf00d.tmp"};
  for (const std::string& name : leftovers) test_support::WriteBytes(folder / name, "half");
  for (const std::string& name : others) test_support::WriteBytes(folder / name, "kept");
  test_support::WriteBytes(folder / ".folder.veloxa-00000000.tmp" / "inside", "kept");
  fs::create_symlink(small, folder / ".link.veloxa-00000000.tmp");

  const Status saved = kSave.write(small, folder);
  ASSERT_TRUE(saved) << saved.error();
  Names expected = others;
  expected.insert({"notes.txt", ".folder.veloxa-00000000.tmp", ".link.veloxa-00000000.tmp"});
  EXPECT_EQ(Entries(folder), expected);
  for (const std::string& name : others) EXPECT_EQ(ReadBytes(folder / name), "kept") << name;
  EXPECT_EQ(ReadBytes(folder / ".folder.veloxa-00000000.tmp" / "inside"), "kept");
  EXPECT_EQ(ReadBytes(small), "small");
}

// The temporary file's name is longer than the file's; a file with the
// longest name a folder takes is still written.
TEST_F(WriteBesideTest, AFileWithTheLongestNameIsWritten) {
  std::string accented;
  while (accented.size() < 254) accented += "\xC3\xA9";
  for (const std::string& name : {std::string(255, 'n'), accented + "x"}) {
    SCOPED_TRACE(name.size());
    fs::remove_all(folder);
    fs::create_directory(folder);
    const Status saved = SaveFile(folder / name, "saved");
    EXPECT_TRUE(saved) << saved.error();
    const fs::path copy = folder / (name.substr(0, 254) + "y");
    const Status copied = CopyFileTo(small.string(), copy.string());
    EXPECT_TRUE(copied) << copied.error();
    EXPECT_EQ(ReadBytes(folder / name), "saved");
    EXPECT_EQ(ReadBytes(copy), "small");
    EXPECT_EQ(Entries(folder).size(), 2u);
  }
}

}  // namespace
}  // namespace veloxa
