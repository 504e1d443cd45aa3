#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How deep arrays and objects may nest in a JSON text the game reads. Its own files nest a few levels;
// the limit keeps a hostile or broken file from costing stack or memory in proportion to its depth.
inline constexpr int kJsonNestingLimit = 64;

// True when no array or object in `text` nests deeper than `limit` (brackets inside strings do not count).
bool JsonNestingWithin(std::string_view text, int limit = kJsonNestingLimit);

// The parsed text, or a discarded value (is_discarded()) when it is not JSON or nests too deep. Never throws.
nlohmann::json ParseJson(std::string_view text, int limit = kJsonNestingLimit);

}  // namespace engine
