#pragma once

#include <cstdint>
#include <locale>
#include <string>

namespace engine::ui {

// A whole number with the thousands separator of a locale and no fraction ("N0": 1500 -> "1,500").
// A locale without digit grouping (the "C" locale) groups by threes with a comma, as the invariant
// culture does.
std::string FormatN0(std::int64_t value, const std::locale& locale);
// With the player's locale (from the environment, read once).
std::string FormatN0(std::int64_t value);

}  // namespace engine::ui
