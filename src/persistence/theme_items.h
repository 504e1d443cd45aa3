#pragma once

#include <string>
#include <vector>

namespace rolvex {

// The redeemable items of the four theme packs, in the order the redemption check walks them
// (resource "GameData/theme_items"). Empty, and logged, when the resource is missing or malformed.
const std::vector<std::string>& ThemeItemKeys();

}  // namespace rolvex
