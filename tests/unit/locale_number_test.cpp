// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/locale_number.h"

#include "support/german_numbers.h"

#include <gtest/gtest.h>

#include <clocale>

namespace veloxa {
namespace {

struct NumberCase {
  const char* text;
  std::optional<float> number;
};

void ExpectReads(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseLocaleSingle(c.text), c.number);
  }
}

TEST(LocaleNumberTest, ReadsNumbersAsTheLocaleWritesThem) {
  std::setlocale(LC_NUMERIC, "C");
  ExpectReads({
      {"12", 12.0f},
      {" 72 ", 72.0f},
      {"12.5", 12.5f},
      {"-3", -3.0f},
      {"1e2", 100.0f},
      {"12,5", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12pt", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {".", std::nullopt},
  });

  test_support::GermanNumbers german;
  ASSERT_TRUE(german.active()) << "no German numeric format: is Debian's locales package installed?";
  ExpectReads({
      {"12,5", 12.5f},
      {"12", 12.0f},
      {"12.5", std::nullopt},
  });
}

}  // namespace
}  // namespace veloxa
