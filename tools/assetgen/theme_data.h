#pragma once

// Reading the game's data files for the picture paths they name.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// The parsed file, or null (with a message) when it is missing or not JSON.
nlohmann::json ReadDataFile(const std::filesystem::path& file);

// One table theme with the full resource paths of its pictures; empty where it has none.
struct ThemeEntry {
  std::string key;  // "Anniversary" for the default entry
  std::string cabinet, backboard, board, wall, floor, lightmapWall, lightmapFloor;
};
// Every theme of GameData/table_themes.json, the default one last.
std::vector<ThemeEntry> ReadThemes(const std::filesystem::path& resourceRoot);

}  // namespace assetgen
