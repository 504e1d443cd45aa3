/*
 * Reads the theme item names from a JSON resource on the first call and serves that same list for
 * the rest of the run, so a failed load is not retried.
 */
#include "persistence/theme_items.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/json_text.h"
#include "engine/resources.h"

namespace rolvex {

const std::vector<std::string>& ThemeItemKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    auto asset = engine::Resources::Load<engine::TextAsset>("GameData/theme_items");
    if (!asset) {
      spdlog::error("Resource GameData/theme_items is missing");
      return out;
    }
    try {
      // A missing key or a non-string entry throws before `out` is assigned, which leaves it
      // empty.
      out = engine::ParseJson(asset->text).at("themeItems").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
      spdlog::error("Resource GameData/theme_items is malformed: {}", e.what());
    }
    return out;
  }();
  return keys;
}

}  // namespace rolvex
