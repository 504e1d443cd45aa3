#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/number_format.h"

namespace {

// A locale whose digit grouping is given, as a player's system locale would supply it.
class Grouping : public std::numpunct<char> {
 public:
  Grouping(char separator, std::string grouping) : separator_(separator), grouping_(std::move(grouping)) {}

 protected:
  char do_thousands_sep() const override { return separator_; }
  std::string do_grouping() const override { return grouping_; }

 private:
  char separator_;
  std::string grouping_;
};

std::locale With(char separator, std::string grouping) {
  return std::locale(std::locale::classic(), new Grouping(separator, std::move(grouping)));
}

TEST(FormatN0, GroupsWholeNumbersWithTheLocalesSeparator) {
  const struct {
    std::int64_t value;
    std::locale locale;
    const char* expected;
  } cases[] = {
      {0, std::locale::classic(), "0"},
      {999, std::locale::classic(), "999"},
      {1000, std::locale::classic(), "1,000"},
      {1500, std::locale::classic(), "1,500"},  // a locale without grouping reads as the invariant one
      {1234567, std::locale::classic(), "1,234,567"},
      {-1500, std::locale::classic(), "-1,500"},
      {-999, std::locale::classic(), "-999"},
      {INT64_MIN, std::locale::classic(), "-9,223,372,036,854,775,808"},
      {1234567, With('.', "\3"), "1.234.567"},
      {1234567, With('\'', "\3"), "1'234'567"},
      {123456789, With(',', "\3\2"), "12,34,56,789"},  // groups of three, then of two
      {1234567, With(',', "\3\x7f"), "1234,567"},      // no further grouping after the first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::ui::FormatN0(c.value, c.locale), c.expected) << c.value;
  }
}

}  // namespace
