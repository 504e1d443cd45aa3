/*
 * Tests the table and room pictures on two levels: which paths AddThemeAssets derives from the
 * JSON data, and what the painters draw. The path tests write made-up data into a temporary folder
 * or leave it empty, while the size test makes the pictures listed for the game's own themes. The
 * remaining tests call the painters directly and measure pixels: mean difference for likeness, the
 * seam ratio for tiling, luma and alpha for single features.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "assetgen/assets.h"
#include "assetgen/theme_art.h"
#include "assetgen/theme_data.h"
#include "support/temp_dir.h"
#include "tools/picture_checks.h"

namespace {

using picture_checks::MeanAbsDiff;
using picture_checks::SeamRatio;

// The folders are made first because an ofstream creates the file but not its parents.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Indexes the assets by path and fails the test on a repeated one, keeping the first. The assets
// are copied, so the map does not depend on the list.
std::map<std::string, assetgen::Asset> ByPath(const assetgen::AssetList& list) {
  std::map<std::string, assetgen::Asset> out;
  for (const auto& a : list) EXPECT_TRUE(out.emplace(a.path, a).second) << a.path << " is made twice";
  return out;
}

// The paths come from the data files: a theme file with made-up names gives exactly those names.
TEST(ThemeAssets, PathsComeFromTheThemeAndCatalogueData) {
  testing_support::TempDir dir;
  WriteFile(dir.path() / "GameData/table_themes.json", R"({
    "themes": [
      {"key": "Space", "folder": "T/Space/", "cabinet": "cab", "backboard": "board", "wall": "wall", "floor": "floor"},
      {"key": "Ninja", "folder": "T/Ninja/", "cabinet": "cab", "backboard": "board"},
      {"key": "Pirate", "folder": "T/Pirate/", "cabinet": "cab", "backboard": "board", "wall": "wall", "floor": "floor",
       "lightmapWall": "L/shared_wall", "lightmapFloor": "L/shared_floor"},
      {"key": "Talvor", "folder": "T/Talvor/", "cabinet": "cab", "backboard": "board", "wall": "wall", "floor": "floor",
       "lightmapWall": "L/shared_wall", "lightmapFloor": "L/shared_floor"}
    ],
    "default": {"folder": "T/Default/", "cabinet": "cab", "backboard": "board", "wall": "wall", "floor": "floor",
                "lightmapWall": "L/default_wall", "lightmapFloor": "L/default_floor"}
  })");
  // An empty icon gives no picture; each of the other two gives a thumbnail and a close-up.
  WriteFile(dir.path() / "GameData/catalogue.json", R"({"tables": [
    {"name": "Anniversary", "icon": "I/anniversary"}, {"name": "FreeTickets", "icon": ""}, {"name": "Space", "icon": "I/space"}
  ]})");
  assetgen::AssetList list;
  assetgen::AddThemeAssets(list, dir.path());
  std::set<std::string> paths;
  // Going through ByPath matters here: Pirate and Talvor name the same light maps, which must be
  // listed once, and a plain set would hide a repeat.
  for (const auto& [path, asset] : ByPath(list)) paths.insert(path);

  // Fields that a theme leaves out add nothing: Space has no light maps here, and Ninja has
  // neither wall, floor nor light maps.
  const std::set<std::string> expected{
      "T/Space/cab", "T/Space/board", "T/Space/wall", "T/Space/floor", "T/Ninja/cab", "T/Ninja/board",
      "T/Pirate/cab", "T/Pirate/board", "T/Pirate/wall", "T/Pirate/floor", "T/Talvor/cab", "T/Talvor/board",
      "T/Talvor/wall", "T/Talvor/floor", "T/Default/cab", "T/Default/board", "T/Default/wall", "T/Default/floor",
      "L/shared_wall", "L/shared_floor", "L/default_wall", "L/default_floor", "I/anniversary", "I/space",
      "I/anniversary_closeup", "I/space_closeup",
      "Common/Textures/alley_lane", "Common/Textures/ramp", "Common/Textures/target_board", "Common/Textures/rubber"};
  EXPECT_EQ(paths, expected);
}

TEST(ThemeAssets, MissingDataFilesGiveOnlyTheCommonPieces) {
  testing_support::TempDir dir;
  assetgen::AssetList list;
  assetgen::AddThemeAssets(list, dir.path());
  // These are the four Common/Textures pictures, which depend on no data file. Missing files count
  // as empty data, not as an error.
  EXPECT_EQ(list.size(), 4u);
}

// Every theme of the game's own data: each picture at its size, and no two themes alike.
TEST(ThemeAssets, EveryThemeHasItsOwnPicturesAtTheRendererSizes) {
  assetgen::AssetList list;
  assetgen::AddThemeAssets(list, ROLVEX_RESOURCE_DIR);
  const auto assets = ByPath(list);
  const auto themes = assetgen::ReadThemes(ROLVEX_RESOURCE_DIR);
  ASSERT_EQ(themes.size(), 9u);

  // Filled in the loop below and kept with the theme key, so that a failing pair can be named.
  std::vector<std::pair<std::string, assetgen::Image>> boards, cabinets;
  for (const auto& t : themes) {
    SCOPED_TRACE(t.key);
    // Ninja must be the one theme without a wall picture; the size loop skips its empty path.
    EXPECT_EQ(t.wall.empty(), t.key == "Ninja");
    // Path, width and height of each piece; the backboard is the only one that is not square.
    const std::tuple<std::string, int, int> expected[] = {{t.cabinet, 512, 512}, {t.backboard, 384, 512}, {t.wall, 512, 512},
                                                          {t.floor, 256, 256}, {t.lightmapWall, 256, 256}, {t.lightmapFloor, 256, 256}};
    for (const auto& [path, w, h] : expected) {
      if (path.empty()) continue;
      // Must stop the test here, as `at` on the next line throws for an unknown path.
      ASSERT_TRUE(assets.count(path)) << path;
      assetgen::Image img = assets.at(path).make();
      EXPECT_EQ(img.width(), w) << path;
      EXPECT_EQ(img.height(), h) << path;
      // Moving the picture leaves `img` unusable, so this comes after the size checks.
      if (path == t.cabinet) cabinets.emplace_back(t.key, std::move(img));
      else if (path == t.backboard) boards.emplace_back(t.key, std::move(img));
    }
  }
  // Compares each unordered pair once: nine themes give 36 pairs in each list.
  for (auto* set : {&boards, &cabinets})
    for (std::size_t i = 0; i < set->size(); ++i)
      for (std::size_t j = i + 1; j < set->size(); ++j)
        EXPECT_GT(MeanAbsDiff((*set)[i].second, (*set)[j].second), 0.05f) << (*set)[i].first << " vs " << (*set)[j].first;
}

// Tiles repeat on the materials, so a step at the wrap-around edge shows as a seam.
TEST(ThemeAssets, TilesAreSeamlessBothWays) {
  std::vector<std::pair<std::string, std::function<assetgen::Image()>>> tiles{
      {"target_board", assetgen::PaintTargetBoard}, {"rubber", assetgen::PaintRubber}};
  for (const char* key : {"Anniversary", "Nature", "Space", "Ninja", "Zombie", "Pirate", "Talvor", "Classic", "Sports"}) {
    const assetgen::ThemeArt art = assetgen::ArtForTheme(key);
    tiles.emplace_back(std::string(key) + " cabinet", art.cabinet);
    // Wall and floor painters may be unset, and calling an empty std::function throws, so they are
    // tested before they join the list.
    if (art.wall) tiles.emplace_back(std::string(key) + " wall", art.wall);
    if (art.floor) tiles.emplace_back(std::string(key) + " floor", art.floor);
  }
  for (const auto& [name, make] : tiles) {
    const assetgen::Image img = make();
    // A seamless tile comes out near 1, so 1.5 leaves some room for the pattern while a real cut
    // still fails.
    EXPECT_LT(SeamRatio(img, true), 1.5f) << name << " across u";
    EXPECT_LT(SeamRatio(img, false), 1.5f) << name << " across v";
  }
}

TEST(ThemeAssets, AnUnknownThemeKeyGetsTheAnniversaryLook) {
  const assetgen::Image unknown = assetgen::ArtForTheme("NoSuchTheme").backboard();
  // Exactly zero is expected, so the painters have to give the same pixels on every call.
  EXPECT_EQ(MeanAbsDiff(unknown, assetgen::ArtForTheme("Anniversary").backboard()), 0.0f);
  // Guards against the check above passing merely because all backboards look alike.
  EXPECT_GT(MeanAbsDiff(unknown, assetgen::ArtForTheme("Nature").backboard()), 0.05f);
}

// Multiplied over the room tiles: bright around the cabinet, dark at the edges, nearly neutral.
TEST(ThemeAssets, LightMapsPoolLightAroundTheCabinet) {
  for (bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "wall" : "floor");
    const assetgen::Image img = assetgen::PaintLightMap(glm::vec3(1.0f, 0.8f, 0.6f), wall);
    // Samples the bright pool in the middle column: near the last rows for the wall, a little
    // before the middle row for the floor. The corners are measured against this value, not
    // against a fixed level.
    const float lit = picture_checks::Luma(img.at(128, wall ? 230 : 110));
    for (glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(253, 2), glm::ivec2(2, 253), glm::ivec2(253, 253)})
      EXPECT_LT(picture_checks::Luma(img.at(corner.x, corner.y)), lit * 0.5f);
    EXPECT_GT(lit, 0.8f);
    // A minimum alpha of 0 takes in every pixel. The light passed in has a spread of 0.4 between
    // red and blue, so the painter has to tone the colour down to pass.
    EXPECT_LT(picture_checks::MaxSaturation(img, 0.0f), 0.35f);
  }
}

TEST(ThemeAssets, AlleyLaneHasArrowsAndFoulLineAcrossTheBoards) {
  const assetgen::Image lane = assetgen::PaintAlleyLane();
  ASSERT_EQ(lane.width(), 256);
  ASSERT_EQ(lane.height(), 1024);
  // Averaging a whole row evens out the grain and the joints between boards.
  auto rowLuma = [&](int y) {
    float sum = 0.0f;
    for (int x = 0; x < lane.width(); ++x) sum += picture_checks::Luma(lane.at(x, y));
    return sum / lane.width();
  };
  // Row 300 stands for plain wood, so it must stay clear of the arrows and the foul line.
  const float wood = rowLuma(300);
  EXPECT_LT(rowLuma(static_cast<int>(1024 * 0.95f)), wood * 0.3f);  // the foul line
  // The row works out as 686 + 15 = 701, in the middle column, where a single pixel is compared
  // with the average of the wood.
  EXPECT_LT(picture_checks::Luma(lane.at(128, static_cast<int>(1024 * 0.67f) + 15)), wood * 0.5f);  // the middle arrow
}

}  // namespace

namespace {

TEST(ThemeAssets, TableThumbnailsShowTheirThemeOnATransparentCorner) {
  const assetgen::Image zombie = assetgen::PaintTableThumbnail(assetgen::ArtForTheme("Zombie"));
  const assetgen::Image ninja = assetgen::PaintTableThumbnail(assetgen::ArtForTheme("Ninja"));
  ASSERT_EQ(zombie.width(), 256);
  ASSERT_EQ(zombie.height(), 256);
  // Transparent corners are alike in both pictures and pull the mean down, so the themes have to
  // differ clearly in the rest.
  EXPECT_GT(MeanAbsDiff(zombie, ninja), 0.05f);
  EXPECT_LT(zombie.at(0, 0).a, 0.05f);  // rounded corners
  EXPECT_GT(zombie.at(128, 128).a, 0.99f);
}

}  // namespace
