/*
 * Checks the prize pictures from three sides: the asset list agrees with the icon paths in the
 * catalogue, the painted designs keep to their frame, and variants differ from one another. The
 * first two tests take their paths from catalogue.json and compare them with what AddIconAssets
 * lists; the others paint through AllIconDesigns or MakePrizeIcon and need no files.
 * MeanDifference decides what counts as the same or a different picture. The first test also looks
 * for PNG files on disk, so the generated resource folder must be filled before it runs.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "assets.h"
#include "icon_art.h"

namespace {

using assetgen::Image;

// Prizes with an empty icon are skipped, and a path that several prizes share is returned once for
// each of them. A missing catalogue makes the parse throw, which fails the calling test.
std::vector<std::string> PrizeIconPaths() {
  std::ifstream in(std::filesystem::path(ROLVEX_RESOURCE_DIR) / "GameData" / "catalogue.json");
  const auto catalogue = nlohmann::json::parse(in);
  std::vector<std::string> paths;
  for (const auto& entry : catalogue["prizes"])
    if (!entry["icon"].get<std::string>().empty()) paths.push_back(entry["icon"]);
  return paths;
}

// Colours are weighted by alpha first, so whatever colour hides in transparent pixels does not
// count. The four channel differences are summed, not averaged, so the result runs from 0 to 4:
// opaque 0.5 grey against opaque 0.6 grey gives 0.3. The loops follow the size of `a`, so `b` must
// be at least as large.
float MeanDifference(const Image& a, const Image& b) {
  float sum = 0.0f;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const glm::vec4 p = a.at(x, y), q = b.at(x, y);
      sum += std::abs(p.r * p.a - q.r * q.a) + std::abs(p.g * p.a - q.g * q.a) + std::abs(p.b * p.a - q.b * q.a) +
             std::abs(p.a - q.a);
    }
  return sum / (a.width() * a.height());
}

TEST(PrizeIcons, EveryPictureTheCatalogueNamesHasItsOwnPainterAndIsWritten) {
  std::set<std::string> wanted;
  for (const auto& path : PrizeIconPaths()) {
    // The list's small picture and the close-up's full-size one.
    for (const std::string& file : {path, assetgen::CloseUpPath(path)}) {
      wanted.insert(file);
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ROLVEX_GENERATED_RESOURCE_DIR) / (file + ".png"))) << file;
    }
    // Designs are keyed by the last part of the path alone, so two icons of the same name in
    // different folders would share a painter.
    EXPECT_EQ(assetgen::AllIconDesigns().count(std::filesystem::path(path).filename().string()), 1u) << path;
  }
  assetgen::AssetList list;
  assetgen::AddIconAssets(list, ROLVEX_RESOURCE_DIR);
  std::set<std::string> listed;
  // The set would swallow a repeated path and the comparison below would still pass, so duplicates
  // are caught at insertion.
  for (const auto& asset : list) EXPECT_TRUE(listed.insert(asset.path).second) << asset.path << " is listed twice";
  // Set equality works both ways: a missing picture fails, and so does one that no prize uses.
  EXPECT_EQ(listed, wanted);
}

TEST(PrizeIcons, TheListsPictureIsSmallAndTheCloseUpIsTheSamePaintingAtFullSize) {
  assetgen::AssetList list;
  assetgen::AddIconAssets(list, ROLVEX_RESOURCE_DIR);
  const std::string path = PrizeIconPaths().at(0);
  const auto find = [&](const std::string& p) {
    // An unlisted path falls through to a default Image, which the size checks then reject.
    for (const auto& asset : list)
      if (asset.path == p) return asset.make();
    return Image();
  };
  const Image small = find(path), full = find(assetgen::CloseUpPath(path));
  EXPECT_EQ(small.width(), 128);
  EXPECT_EQ(small.height(), 128);
  ASSERT_EQ(full.width(), 256);
  EXPECT_LT(MeanDifference(full.Resized(128, 128), small), 0.01f);
}

TEST(PrizeIcons, EachFamilyFramesItsArtAsAStickerOnTransparency) {
  for (const char* name : {"frog_tree_green", "galaxy_m101", "machete", "kunai_A", "RXAE_trophy_diamond"}) {
    const auto& design = assetgen::AllIconDesigns().at(name);
    const Image icon = assetgen::FinishIcon(design.family, design.paint());
    ASSERT_EQ(icon.width(), 256) << name;
    ASSERT_EQ(icon.height(), 256) << name;
    for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(255, 0), glm::ivec2(0, 255), glm::ivec2(255, 255)})
      EXPECT_LT(icon.at(corner.x, corner.y).a, 1.0f / 255) << name;  // clear in the 8-bit file
    EXPECT_EQ(icon.at(128, 128).a, 1.0f) << name;
    // Shading, not flat fills: the opaque part holds many distinct colours.
    std::set<int> colours;
    // Every second pixel in each direction is enough: 128 x 128 samples.
    for (int y = 0; y < 256; y += 2)
      for (int x = 0; x < 256; x += 2) {
        const glm::vec4 c = icon.at(x, y);
        // Each channel is cut to 5 bits and packed into one number, so tiny variations mostly fall
        // together. For example (1.0, 0.5, 0.0) becomes 31 << 10 | 15 << 5 | 0 = 32224.
        if (c.a > 0.99f) colours.insert(static_cast<int>(c.r * 31) << 10 | static_cast<int>(c.g * 31) << 5 | static_cast<int>(c.b * 31));
      }
    EXPECT_GT(colours.size(), 60u) << name;
  }
}

TEST(PrizeIcons, NoPaintingIsCutOffAtThePicturesEdge) {
  // A sticker runs into the edge only when its art was placed off centre; its cut shows as a
  // straight line through the outline in the list and the close-up.
  for (const auto& [name, design] : assetgen::AllIconDesigns()) {
    const Image icon = assetgen::FinishIcon(design.family, design.paint());
    int touching = 0;
    // One index walks all four borders, which relies on the icon being square. Corners are counted
    // twice, which does not matter when the expected count is zero.
    for (int i = 0; i < icon.width(); ++i)
      for (glm::ivec2 p : {glm::ivec2(i, 0), glm::ivec2(i, icon.height() - 1), glm::ivec2(0, i), glm::ivec2(icon.width() - 1, i)})
        touching += icon.at(p.x, p.y).a > 0.5f;
    EXPECT_EQ(touching, 0) << name;
  }
}

TEST(PrizeIcons, VariantsOfOnePainterStillDiffer) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"frog_tree_brown", "frog_tree_green"},     {"frog_poison_dart_bumblebee", "frog_poison_dart_strawberry"},
      {"zen_rocks_A", "zen_rocks_B"},             {"backpack_A", "backpack_B"},
      {"flashlight_A", "flashlight_B"},           {"shotgun_combat", "shotgun_old"},
      {"kunai_A", "kunai_B"},                     {"sais_A", "sais_B"},
      {"sword_gatana_A", "sword_gatana_B"},       {"sword_kodachi", "sword_wakizashi"},
      {"shuriken_A", "shuriken_B"},               {"kyosetsu_shoge_hook", "kyosetsu_shoge_hook_B"},
      {"nebula_heart", "nebula_orion"},           {"galaxy_m101", "galaxy_ngc_3982"}};
  // The raw paintings are compared, before FinishIcon, so the shared frame cannot influence the
  // result.
  for (const auto& [a, b] : pairs)
    EXPECT_GT(MeanDifference(assetgen::AllIconDesigns().at(a).paint(), assetgen::AllIconDesigns().at(b).paint()), 0.03f)
        << a << " vs " << b;
}

TEST(PrizeIcons, AnUnknownPictureStillGetsAnIconInItsFoldersFrame) {
  // The name is the same in both calls, so a difference can only come from the folder.
  const Image space = assetgen::MakePrizeIcon("comet_new", "Space"), nature = assetgen::MakePrizeIcon("comet_new", "Nature");
  EXPECT_EQ(space.width(), 256);
  EXPECT_EQ(space.at(128, 128).a, 1.0f);
  EXPECT_GT(MeanDifference(space, nature), 0.03f);
}

}  // namespace
