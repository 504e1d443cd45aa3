// The table pictures: each theme's cabinet, backboard, wall, floor and light maps as the table
// theme data names them, the pieces common to every table, and the prize-room thumbnails of the
// catalogue's tables.

#include <set>

#include "assets.h"
#include "theme_art.h"
#include "theme_data.h"

namespace assetgen {

void AddThemeAssets(AssetList& list, const std::filesystem::path& resourceRoot) {
  std::set<std::string> added;
  auto add = [&](const std::string& path, const char* group, std::function<Image()> make) {
    if (path.empty() || !make || !added.insert(path).second) return;
    list.push_back({path, group, std::move(make)});
  };

  for (const ThemeEntry& theme : ReadThemes(resourceRoot)) {
    const ThemeArt art = ArtForTheme(theme.key);
    add(theme.cabinet, "Table cabinets", art.cabinet);
    add(theme.backboard, "Table backboards", art.backboard);
    add(theme.board, "Table boards", [art] { return PaintBoardFace(art); });
    add(theme.wall, "Room walls", art.wall);
    add(theme.floor, "Room floors", art.floor);
    // Themes sharing a light map get the first one's tint.
    add(theme.lightmapWall, "Light maps", [tint = art.lightTint] { return PaintLightMap(tint, true); });
    add(theme.lightmapFloor, "Light maps", [tint = art.lightTint] { return PaintLightMap(tint, false); });
  }

  add("Common/Textures/alley_lane", "Table common", PaintAlleyLane);
  add("Common/Textures/ramp", "Table common", PaintRamp);
  add("Common/Textures/target_board", "Table common", PaintTargetBoard);
  add("Common/Textures/rubber", "Table common", PaintRubber);

  const nlohmann::json catalogue = ReadDataFile(resourceRoot / "GameData" / "catalogue.json");
  if (!catalogue.is_object() || !catalogue.contains("tables") || !catalogue["tables"].is_array()) return;
  for (const auto& table : catalogue["tables"]) {
    if (!table.is_object() || !table.contains("icon") || !table["icon"].is_string()) continue;
    const std::string name = table.contains("name") && table["name"].is_string() ? table["name"].get<std::string>() : "";
    const std::string icon = table["icon"].get<std::string>();
    if (icon.empty() || !added.insert(icon).second) continue;
    AddCatalogueIcon(list, icon, "Table icons", [art = ArtForTheme(name)] { return PaintTableThumbnail(art); });
  }
}

}  // namespace assetgen
