// SPDX-License-Identifier: GPL-3.0-or-later
// How typed addresses become addresses the engine loads.
#include "core/address.h"

#include "core/drive_c.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace veloxa {
namespace {

struct Case {
  const char* typed;
  const char* expected;
};

class CompleteAddressTest : public testing::TestWithParam<Case> {};

TEST_P(CompleteAddressTest, Completes) {
  EXPECT_EQ(CompleteAddress(GetParam().typed), GetParam().expected) << "typed: " << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompleteAddressTest,
    testing::Values(
        // Empty text opens a blank page.
        Case{"", "about:blank"}, Case{"  \t ", "about:blank"},
        // No scheme: the web is meant.
        Case{"example.org", "http://example.org"}, Case{"www.example.org/a b.html", "http://www.example.org/a b.html"},
        Case{"  example.org  ", "http://example.org"}, Case{"hello", "http://hello"},
        // A host and port looks like a scheme but is not one.
        Case{"localhost:8000/a.html", "http://localhost:8000/a.html"}, Case{"localhost:8000", "http://localhost:8000"},
        Case{"127.0.0.1:8000/a.html", "http://127.0.0.1:8000/a.html"},
        Case{"example.org:8080?q=1", "http://example.org:8080?q=1"},
        Case{"example.org:8080#top", "http://example.org:8080#top"},
        // A scheme is kept, even one the engine will refuse.
        Case{"http://", "http://"}, Case{"https://example.org/", "https://example.org/"},
        Case{"HTTP://Example.org", "HTTP://Example.org"}, Case{"about:blank", "about:blank"},
        Case{"mailto:someone@example.org", "mailto:someone@example.org"},
        Case{"view-source:http://example.org", "view-source:http://example.org"}, Case{"foo:bar", "foo:bar"},
        // Absolute paths are files, escaped as addresses.
        Case{"/tmp/page.html", "file:///tmp/page.html"}, Case{"/tmp/a b#1.html", "file:///tmp/a%20b%231.html"},
        Case{"/tmp/./x/../page.html", "file:///tmp/page.html"},
        // Only drive C has a folder; other drives name nothing here.
        Case{"D:\\page.html", "D:\\page.html"}));

std::string FileUri(const std::filesystem::path& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string result(uri);
  g_free(uri);
  return result;
}

TEST(CompleteAddressDriveC, OpensTheFileInTheDriveFolder) {
  const std::string expected = FileUri(DriveCRoot() / "Windows" / "System" / "homepage.ini");
  EXPECT_EQ(CompleteAddress("C:\\Windows\\System\\homepage.ini"), expected);
  EXPECT_EQ(CompleteAddress("c:/Windows/System/homepage.ini"), expected);
}

TEST(RunsScript, KnowsAJavascriptAddressAsTheEngineReadsIt) {
  struct ScriptCase {
    std::string address;
    bool runs;
  };
  const ScriptCase cases[] = {
      {"javascript:alert(1)", true},
      {"JavaScript:alert(1)", true},
      {"  javascript:void(0)", true},
      {std::string("\x01\x1f javascript:x", 14), true},
      {"java\tscript:x", true},
      {"jav\na\rscript:x", true},
      {"javascript:", true},
      {"javascript", false},
      {"http://example.org/?javascript:", false},
      {"vbjavascript:x", false},
      {"java script:x", false},
      {"", false},
      {"about:blank", false},
      {"data:text/html,<script>1</script>", false},
  };
  for (const ScriptCase& c : cases) EXPECT_EQ(RunsScript(c.address), c.runs) << c.address;
}

}  // namespace
}  // namespace veloxa
