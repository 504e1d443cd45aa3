/*
 * Turns whole numbers into grouped text. One form takes separator and group sizes from a given
 * locale, falling back to commas and threes, and builds the text from the last digit backwards;
 * the other passes it a locale kept from the first call.
 */
#include "engine/ui/number_format.h"

#include <climits>
#include <cstdlib>

#include <spdlog/spdlog.h>

namespace engine::ui {

std::string FormatN0(std::int64_t value, const std::locale& locale) {
  char separator = ',';
  std::string grouping = "\3";
  if (std::has_facet<std::numpunct<char>>(locale)) {
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    if (!punct.grouping().empty() && punct.grouping()[0] > 0 && punct.grouping()[0] != CHAR_MAX) {
      grouping = punct.grouping();
      separator = punct.thousands_sep();
      // A separator outside plain ASCII (a narrow no-break space, say) does not fit in one char.
      if (static_cast<unsigned char>(separator) < 0x20 || static_cast<unsigned char>(separator) >= 0x7F) separator = ' ';
    }
  }
  // Negating in unsigned arithmetic also works for the smallest int64, whose positive value does
  // not fit the signed type.
  std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  std::size_t group = 0;
  int inGroup = 0;
  int size = grouping[0];
  for (std::size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    // Testing i > 0 keeps a separator from leading the number: by threes, 123456 gives 123,456.
    if (++inGroup == size && i > 0) {
      out.insert(out.begin(), separator);
      inGroup = 0;
      // The last size repeats, so sizes 3 then 2 turn 1234567 into 12,34,567. A size of zero or
      // less, or CHAR_MAX, ends the grouping.
      if (group + 1 < grouping.size()) {
        ++group;
        int next = grouping[group];
        if (next <= 0 || next == CHAR_MAX) size = INT_MAX;
        else size = next;
      }
    }
  }
  if (value < 0) out.insert(out.begin(), '-');
  return out;
}

std::string FormatN0(std::int64_t value) {
  static const std::locale playerLocale = [] {
    try {
      return std::locale("");
    } catch (const std::exception& e) {
      spdlog::debug("The environment's locale is not available ({}); numbers use the invariant format", e.what());
      return std::locale::classic();
    }
  }();
  return FormatN0(value, playerLocale);
}

}  // namespace engine::ui
