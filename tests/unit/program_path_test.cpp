// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_path.h"

#include "core/drive_c.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::WriteBytes;

// PATH as the case sets it (unset for nothing), and the folder the
// program was started in, both put back at the end.
class Surroundings {
 public:
  Surroundings(const std::optional<std::string>& path, const fs::path& start_folder)
      : had_path_(std::getenv("PATH") != nullptr),
        old_path_(had_path_ ? std::getenv("PATH") : ""),
        old_folder_(fs::current_path()) {
    if (path) {
      ::setenv("PATH", path->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    fs::current_path(start_folder);
  }
  ~Surroundings() {
    fs::current_path(old_folder_);
    if (had_path_) {
      ::setenv("PATH", old_path_.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  Surroundings(const Surroundings&) = delete;
  Surroundings& operator=(const Surroundings&) = delete;

 private:
  bool had_path_;
  std::string old_path_;
  fs::path old_folder_;
};

void WriteProgram(const fs::path& file) {
  WriteBytes(file, "#!/bin/sh\n");
  fs::permissions(file, fs::perms::owner_all);
}

class FindProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    // The start folder has a program of every name the cases look up.
    WriteProgram(dir / "start" / "tool");
    WriteProgram(dir / "start" / "only-here");
    WriteProgram(dir / "start" / "sub" / "tool");
    // What PATH's earlier folders hold under that name is no program.
    WriteBytes(dir / "text" / "tool", "not a program");
    fs::create_directories(dir / "folder" / "tool");
    WriteProgram(dir / "bin" / "tool");
    WriteProgram(dir / "later" / "tool");
  }

  std::string Path() const {
    // An empty entry and "." name the start folder, and "sub" a folder in
    // it.
    return ":.:sub:" + (dir / "text").string() + ":" + (dir / "folder").string() + ":" + (dir / "bin").string() + ":" +
           (dir / "later").string() + ":";
  }

  TempDir dir{"find-program"};
};

TEST_F(FindProgramTest, ABareNameIsTheFirstProgramOfThatNameInTheWholePathsOfPath) {
  Surroundings around(Path(), dir / "start");
  fs::path program;
  const Status found = FindProgram("tool", program);
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(program, dir / "bin" / "tool");

  const Status missing = FindProgram("only-here", program);
  EXPECT_EQ(missing.error(), "There is no program \"only-here\" in the folders of PATH.");
}

TEST_F(FindProgramTest, WithoutPathTheSystemsFoldersAreSearched) {
  Surroundings around(std::nullopt, dir / "start");
  fs::path program;
  const Status found = FindProgram("sh", program);
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_TRUE(program == "/bin/sh" || program == "/usr/bin/sh") << program;
  EXPECT_FALSE(FindProgram("tool", program).ok());
}

TEST_F(FindProgramTest, OtherPathsAreTakenAsTheFileServicesTakeThem) {
  Surroundings around(Path(), dir / "start");
  struct Case {
    const char* typed;
    std::string program;
    std::string error;
  } cases[] = {
      {"C:\\Program Files\\tool", (DriveCRoot() / "Program Files" / "tool").string(), ""},
      {"/usr/bin/nothing here", "/usr/bin/nothing here", ""},
      {"sub/tool", "", "\"sub/tool\" is not a whole path: start it with C:\\ or with /."},
      {"./tool", "", "\"./tool\" is not a whole path: start it with C:\\ or with /."},
      {"sub\\tool", "", "\"sub\\tool\" is not a whole path: start it with C:\\ or with /."},
      {"D:\\prog", "", "There is no drive D: here; only C: is known."},
      {"d:tool", "", "There is no drive D: here; only C: is known."},
      {"", "", "No program was named."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::path program;
    const Status found = FindProgram(c.typed, program);
    EXPECT_EQ(found.error(), c.error);
    if (found) {
      EXPECT_EQ(program.string(), c.program);
    }
  }
}

}  // namespace
}  // namespace veloxa
