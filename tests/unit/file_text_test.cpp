// A text file read and written back under a locale whose encoding is a
// code page, not UTF-8 (the notepad's own tests run in UTF-8).
#include "core/file_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace veloxa {
namespace {

// The locale's character type in ISO-8859-15, compiled into the test's own
// folder and found there through LOCPATH.
std::string Joined(const FileText& read) {
  std::string text;
  for (const std::string& slice : read.slices) text += slice;
  return text;
}

class Latin9Locale {
 public:
  Latin9Locale() {
    const std::string command = "localedef -c -i POSIX -f ISO-8859-15 '" + (folder_ / "latin9").string() +
                                "' >/dev/null 2>&1";
    // Whether it worked shows in whether the locale can be set.
    [[maybe_unused]] const int status = std::system(command.c_str());
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    active_ = std::setlocale(LC_CTYPE, "latin9") != nullptr;
  }
  ~Latin9Locale() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ::unsetenv("LOCPATH");
  }
  Latin9Locale(const Latin9Locale&) = delete;
  Latin9Locale& operator=(const Latin9Locale&) = delete;
  bool active() const { return active_; }

 private:
  test_support::TempDir folder_{"latin9"};
  bool active_ = false;
};

TEST(FileTextTest, AFileInTheLocalesCodePageIsWrittenBackInItAndACharacterItLacksIsNamed) {
  Latin9Locale latin9;
  ASSERT_TRUE(latin9.active()) << "localedef could not compile an ISO-8859-15 locale";
  ASSERT_EQ(LocaleEncoding(), "ISO-8859-15");

  const FileText read = DecodeFileText("\xA4 \xBD\r\nx\r\n");
  EXPECT_EQ(Joined(read), "€ œ\r\nx");
  EXPECT_EQ(read.encoding, "ISO-8859-15");
  EXPECT_TRUE(read.last_line_ended);
  EXPECT_FALSE(read.unreadable);
  const EncodedText back = EncodeFileText(Joined(read), read.encoding);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.bytes, "\xA4 \xBD\r\nx");

  // Not "?" in its place: the text keeps it and the caller is told.
  const EncodedText omega = EncodeFileText("€\r\nx\nΩ y", read.encoding);
  EXPECT_FALSE(omega.ok);
  EXPECT_EQ(omega.unheld, "Ω");
  EXPECT_EQ(omega.line, 2);
  EXPECT_TRUE(omega.bytes.empty());

  // A NUL is no character of it: the file is saved as UTF-8.
  const FileText binary = DecodeFileText(std::string("\xA4\0", 2));
  EXPECT_EQ(Joined(binary), "€\uFFFD");
  EXPECT_EQ(binary.encoding, "UTF-8");
  EXPECT_TRUE(binary.unreadable);
}

}  // namespace
}  // namespace veloxa
