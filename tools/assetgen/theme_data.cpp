/*
 * Reads the table themes from GameData/table_themes.json into a list, in file order with the
 * default last. A file that cannot be read or parsed becomes null, and null gives an empty list.
 * Errors go to stderr and are not passed on to the caller.
 */
#include "theme_data.h"

#include <cstdio>
#include <fstream>

namespace assetgen {

nlohmann::json ReadDataFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", file.string().c_str());
    return nullptr;
  }
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded()) {
    std::fprintf(stderr, "assetgen: %s is not valid JSON\n", file.string().c_str());
    return nullptr;
  }
  return data;
}

namespace {
ThemeEntry ReadTheme(const nlohmann::json& t, const std::string& key) {
  ThemeEntry e;
  e.key = key;
  const std::string folder = t.value("folder", "");
  // The folder is joined as it stands, so it needs its own trailing slash: "a/" and "b" give
  // "a/b". A missing name stays empty and does not become the bare folder.
  auto inFolder = [&](const char* field) {
    const std::string name = t.value(field, "");
    return name.empty() ? name : folder + name;
  };
  e.cabinet = inFolder("cabinet");
  e.backboard = inFolder("backboard");
  e.board = inFolder("board");
  e.wall = inFolder("wall");
  e.floor = inFolder("floor");
  e.lightmapWall = t.value("lightmapWall", "");
  e.lightmapFloor = t.value("lightmapFloor", "");
  return e;
}
}  // namespace

std::vector<ThemeEntry> ReadThemes(const std::filesystem::path& resourceRoot) {
  std::vector<ThemeEntry> themes;
  const nlohmann::json data = ReadDataFile(resourceRoot / "GameData" / "table_themes.json");
  if (!data.is_object()) return themes;
  // A field of the wrong type makes value() throw; entries read before it are kept, later ones and
  // the default are not.
  try {
    for (const auto& t : data.value("themes", nlohmann::json::array()))
      if (t.is_object()) themes.push_back(ReadTheme(t, t.value("key", "")));
    if (data.contains("default") && data["default"].is_object()) themes.push_back(ReadTheme(data["default"], "Anniversary"));
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "assetgen: table themes: %s\n", e.what());
  }
  return themes;
}

}  // namespace assetgen
