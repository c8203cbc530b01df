// SPDX-License-Identifier: GPL-3.0-or-later
// A text file read by slices, whatever bytes a slice's end cuts through,
// and read and written back under a locale whose encoding is a code page,
// not UTF-8.
#include "core/file_text.h"

#include "support/temp_dir.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace veloxa {
namespace {

// The locale's character type in ISO-8859-15, compiled into the test's own
// folder and found there through LOCPATH.
using namespace std::string_literals;

std::string Joined(const FileText& read) {
  std::string text;
  for (const std::string& slice : read.slices) text += slice;
  return text;
}

// What the box relies on of every slice.
void ExpectSlicesFit(const FileText& read) {
  for (const std::string& slice : read.slices) {
    EXPECT_FALSE(slice.empty());
    EXPECT_TRUE(g_utf8_validate_len(slice.data(), slice.size(), nullptr)) << slice;
    EXPECT_FALSE(slice.ends_with('\r')) << slice;
  }
}

struct Decoded {
  const char* name;
  std::string bytes;
  std::string text;
  const char* encoding;
  bool last_line_ended;
  bool unreadable;
};

void ExpectDecoded(const FileText& read, const Decoded& c) {
  EXPECT_EQ(Joined(read), c.text);
  EXPECT_EQ(read.encoding, c.encoding);
  EXPECT_EQ(read.last_line_ended, c.last_line_ended);
  EXPECT_EQ(read.unreadable, c.unreadable);
  ExpectSlicesFit(read);
}

// Every slice size from one byte up, so that a slice ends inside each
// character and between each CR and LF: the text is the one the whole
// file gives, from bytes in memory and from the file on the disk.
TEST(FileTextTest, ATextReadBySlicesIsTheWholeFilesWhereverTheSlicesEnd) {
  const Decoded cases[] = {
      {"lines", "a\r\nb\r\n\r\nc", "a\r\nb\r\n\r\nc", "UTF-8", false, false},
      {"lone CRs and LFs", "a\rb\nc\r\r\n", "a\r\nb\nc\r\n", "UTF-8", true, false},
      {"a lone CR last", "a\r\nb\r", "a\r\nb", "UTF-8", true, false},
      {"UTF-8 of two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\r\n\xF0\x9F\x98\x80\r\n", "é€\r\n😀", "UTF-8", true,
       false},
      {"Windows-1252 after ASCII", "caf\r\ncaf\xE9\r\n\x80", "caf\r\ncafé\r\n€", "WINDOWS-1252", false, false},
      {"UTF-8 and a byte outside it", "\xE2\x82\xAC\r\n\x80", "€\r\n€", "UTF-8", false, true},
      {"cut off inside a character", "ab\xE2\x82", "ab\u00E2\u201A", "WINDOWS-1252", false, false},
      {"a NUL", "a\0\xC3\xA9\r\n"s, "a\uFFFDé", "UTF-8", true, true},
      {"an empty file", "", "", "UTF-8", false, false},
  };
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  test_support::TempDir folder{"file-text"};
  for (const Decoded& c : cases) {
    const auto file = folder.path() / "text.txt";
    test_support::WriteBytes(file, c.bytes);
    for (std::size_t slice = 1; slice <= c.bytes.size() + 1; ++slice) {
      SCOPED_TRACE(std::string(c.name) + ", slices of " + std::to_string(slice));
      ExpectDecoded(DecodeFileText(c.bytes, slice), c);
      const FileTextRead read = ReadFileText(file, slice);
      ASSERT_EQ(read.outcome, FileRead::Outcome::Read) << read.error;
      ExpectDecoded(read.text, c);
    }
  }
  const FileTextRead refused = ReadFileText(folder.path(), 4);
  EXPECT_EQ(refused.outcome, FileRead::Outcome::Refused);
  EXPECT_NE(refused.error.find(folder.path().string()), std::string::npos) << refused.error;
  EXPECT_EQ(ReadFileText(folder.path() / "missing.txt").outcome, FileRead::Outcome::Missing);
}

class Latin9Locale {
 public:
  Latin9Locale() {
    const std::string command =
        "localedef -c -i POSIX -f ISO-8859-15 '" + (folder_ / "latin9").string() + "' >/dev/null 2>&1";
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

  const std::string bytes = "\xA4 \xBD\r\nx\r\n";
  for (std::size_t slice = 1; slice <= bytes.size(); ++slice)
    ExpectDecoded(DecodeFileText(bytes, slice), {"ISO-8859-15", bytes, "€ œ\r\nx", "ISO-8859-15", true, false});
  const FileText read = DecodeFileText(bytes);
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
