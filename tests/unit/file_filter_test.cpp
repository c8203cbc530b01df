// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_filter.h"

#include <gtest/gtest.h>

namespace veloxa {
namespace {

struct FilterCase {
  const char* filter;
  std::vector<FileFilter> choices;
};

TEST(FileFilterTest, ReadsTheChoicesInOrder) {
  const FilterCase cases[] = {
      {"Text Documents (*.txt)|*.txt|All Files (*.*)|*.*|",
       {{"Text Documents (*.txt)", {"*.txt"}}, {"All Files (*.*)", {"*"}}}},
      {"Pages|*.htm;*.html", {{"Pages", {"*.htm", "*.html"}}}},
      {"No patterns||Text|*.txt", {{"Text", {"*.txt"}}}},
      {"Dangling description", {}},
      {"", {}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ParseFileFilter(c.filter), c.choices);
  }
}

}  // namespace
}  // namespace veloxa
