// The keystroke and window services on a display with no window manager:
// windows are raised and focused directly. Also the program starter.
#include "keys_cases.h"

#include "platform/drive_c.h"

#include <sys/stat.h>

namespace veloxa::keys_test {
namespace {

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new KeysEnvironment(false));

fs::path MakeDir(const fs::path& dir) {
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& file, const std::string& text, fs::perms perms) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  fs::permissions(file, perms);
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A script that writes its own path, and whether it inherited descriptor
// 42, into marker.
std::string MarkerScript(const fs::path& marker) {
  return "#!/bin/sh\n"
         "if [ -e /proc/$$/fd/42 ]; then leaked=leaked; else leaked=clean; fi\n"
         "printf '%s %s\\n' \"$0\" \"$leaked\" > '" + marker.string() + ".tmp'\n"
         "mv '" + marker.string() + ".tmp' '" + marker.string() + "'\n";
}

class StartProgramTest : public KeysTest {
 protected:
  fs::path dir_ = MakeDir(fs::temp_directory_path() / "start program");
};

TEST_F(StartProgramTest, APathWithBlanksQuotesAndShellSyntaxIsOneProgram) {
  fs::path program = dir_ / "it's \"my\" prog; $(touch injected) `touch injected` & echo.sh";
  fs::path marker = dir_ / "ran";
  WriteFile(program, MarkerScript(marker), fs::perms::owner_all);
  int null_fd = open("/dev/null", O_RDONLY);
  ASSERT_EQ(dup2(null_fd, 42), 42);
  close(null_fd);

  auto status = keys_.StartProgram(program.string());
  close(42);
  ASSERT_TRUE(status.ok()) << status.error();
  ASSERT_TRUE(test_support::RunUntil([&] { return fs::exists(marker); }));
  EXPECT_EQ(ReadFile(marker), program.string() + " clean\n");
  EXPECT_FALSE(fs::exists(dir_ / "injected"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
  EXPECT_TRUE(test_support::RunUntil([] { return Zombies() == 0; }));
}

TEST_F(StartProgramTest, ADriveLetterPathGoesThroughTheDriveFolder) {
  fs::path marker = dir_ / "ran from drive c";
  WriteFile(DriveCRoot() / "Program Files" / "Tool" / "run me.sh", MarkerScript(marker), fs::perms::owner_all);

  auto status = keys_.StartProgram("C:\\Program Files\\Tool\\run me.sh");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_TRUE(test_support::RunUntil([&] { return fs::exists(marker); }));
}

TEST_F(StartProgramTest, WhatIsNotAProgramIsAnErrorAndNothingRuns) {
  fs::path ran = dir_ / "ran anyway";
  std::string body = "touch '" + ran.string() + "'\n";
  WriteFile(dir_ / "notes.txt", body, fs::perms::owner_read | fs::perms::owner_write);
  WriteFile(dir_ / "no format", body, fs::perms::owner_all);
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{(dir_ / "missing").string(), "there is no such file"},
                        Case{(dir_ / "notes.txt").string(), "the file may not be run as a program"},
                        Case{(dir_ / "no format").string(), "the file is not a program"},
                        Case{dir_.string(), "the file may not be run as a program"}}) {
    auto status = keys_.StartProgram(c.path);
    EXPECT_FALSE(status.ok()) << c.path;
    EXPECT_EQ(status.error(), "Cannot start \"" + c.path + "\": " + c.reason + ".");
  }
  auto empty = keys_.StartProgram("");
  EXPECT_FALSE(empty.ok());
  EXPECT_FALSE(empty.error().empty());
  test_support::RunUntil([] { return false; }, 200ms);
  EXPECT_FALSE(fs::exists(ran));
}

}  // namespace
}  // namespace veloxa::keys_test
