#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "assets.h"
#include "ball_designs.h"
#include "ball_sphere.h"

namespace {

using assetgen::Image;

nlohmann::json ReadData(const std::string& name) {
  std::ifstream in(std::filesystem::path(ROLVEX_RESOURCE_DIR) / "GameData" / name);
  return nlohmann::json::parse(in);
}

std::vector<std::string> DesignTexturePaths() {
  const auto data = ReadData("ball_designs.json");
  std::vector<std::string> paths;
  for (const auto& d : data["designs"]) paths.push_back(d["texture"]);
  paths.push_back(data["default"]["texture"]);
  return paths;
}

float Difference(glm::vec4 a, glm::vec4 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

float MeanDifference(const Image& a, const Image& b) {
  float sum = 0.0f;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) sum += Difference(a.at(x, y), b.at(x, y));
  return sum / (a.width() * a.height());
}

TEST(BallAssets, EveryDesignTheDataNamesHasItsOwnPainter) {
  // A misspelt or new file name would otherwise get the generic marble without anyone noticing.
  for (const auto& path : DesignTexturePaths()) {
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(assetgen::AllBallDesigns().count(name), 1u) << path;
  }
}

TEST(BallAssets, TheBuildWritesEveryTextureAndBallThumbnailTheDataNames) {
  std::set<std::string> wanted;
  for (const auto& path : DesignTexturePaths()) wanted.insert(path);
  const auto catalogue = ReadData("catalogue.json");
  for (const auto& entry : catalogue["balls"])
    if (!entry["icon"].get<std::string>().empty()) {
      wanted.insert(entry["icon"]);
      wanted.insert(assetgen::CloseUpPath(entry["icon"]));
    }

  assetgen::AssetList list;
  assetgen::AddBallAssets(list, ROLVEX_RESOURCE_DIR);
  std::set<std::string> listed;
  for (const auto& asset : list) EXPECT_TRUE(listed.insert(asset.path).second) << asset.path << " is listed twice";
  std::vector<std::string> missing, extra;
  std::set_difference(wanted.begin(), wanted.end(), listed.begin(), listed.end(), std::back_inserter(missing));
  std::set_difference(listed.begin(), listed.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
  EXPECT_TRUE(missing.empty()) << "not listed: " << testing::PrintToString(missing);
  EXPECT_TRUE(extra.empty()) << "not named by the data: " << testing::PrintToString(extra);
  for (const auto& path : wanted)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ROLVEX_GENERATED_RESOURCE_DIR) / (path + ".png"))) << path;
}

TEST(SphereMapping, DirectionsRoundTripAndTheSeamCloses) {
  for (float u : {0.05f, 0.3f, 0.5f, 0.77f, 0.98f})
    for (float v : {0.1f, 0.42f, 0.5f, 0.9f}) {
      const glm::vec2 uv = assetgen::SphereUv(assetgen::SphereDir(u, v));
      EXPECT_NEAR(uv.x, u, 1e-4f);
      EXPECT_NEAR(uv.y, v, 1e-4f);
    }
  EXPECT_LT(glm::length(assetgen::SphereDir(0.0f, 0.3f) - assetgen::SphereDir(1.0f, 0.3f)), 1e-5f);
  EXPECT_GT(assetgen::SphereDir(0.5f, 0.0f).y, 0.999f);  // v = 0 is the north pole
}

// Art whose halves tell left from right and top from bottom.
Image Quadrants() {
  Image art(64, 64);
  art.Shade([](float u, float v) {
    return u < 0.5f ? (v < 0.5f ? assetgen::Rgb(0xff0000) : assetgen::Rgb(0x00ff00))
                    : (v < 0.5f ? assetgen::Rgb(0x0000ff) : assetgen::Rgb(0xffff00));
  });
  return art;
}

TEST(Decal, ReadsUnmirroredFromOutsideTheBall) {
  const Image art = Quadrants();
  const auto decal = assetgen::DecalAt(art, 0.5f, 0.5f, 0.5f);
  // East (growing u) is the viewer's right, north is up.
  EXPECT_EQ(assetgen::SampleDecal(decal, assetgen::SphereDir(0.52f, 0.47f)), assetgen::Rgb(0x0000ff));
  EXPECT_EQ(assetgen::SampleDecal(decal, assetgen::SphereDir(0.48f, 0.47f)), assetgen::Rgb(0xff0000));
  EXPECT_EQ(assetgen::SampleDecal(decal, assetgen::SphereDir(0.48f, 0.53f)), assetgen::Rgb(0x00ff00));
  EXPECT_EQ(assetgen::SampleDecal(decal, assetgen::SphereDir(0.0f, 0.5f)).a, 0.0f);  // far side
  // A decal over the pole still has a defined orientation.
  const auto cap = assetgen::DecalAt(art, 0.5f, 0.0f, 0.5f);
  EXPECT_GT(assetgen::SampleDecal(cap, assetgen::SphereDir(0.3f, 0.02f)).a, 0.9f);
}

TEST(BallThumbnail, ShowsTheFrontMeridianUnmirroredOnTransparency) {
  Image texture(64, 32);
  texture.Shade([](float u, float) { return u < 0.5f ? assetgen::Rgb(0xff0000) : assetgen::Rgb(0x0000ff); });
  const Image plain = assetgen::RenderBallThumbnail(texture, false, 128);
  ASSERT_EQ(plain.width(), 128);
  EXPECT_LT(plain.at(1, 1).a, 1.0f / 255);
  EXPECT_EQ(plain.at(64, 60).a, 1.0f);
  const glm::vec4 left = plain.at(50, 60), right = plain.at(78, 60);
  EXPECT_GT(left.r, left.b);
  EXPECT_GT(right.b, right.r);

  // The ring reaches well beyond the planet's disc on both sides.
  const Image ringed = assetgen::RenderBallThumbnail(texture, true, 128);
  EXPECT_LT(plain.at(10, 64).a, 1.0f / 255);
  int ringPixels = 0;
  for (int y = 0; y < 128; ++y) ringPixels += (ringed.at(12, y).a > 0.5f) + (ringed.at(115, y).a > 0.5f);
  EXPECT_GT(ringPixels, 2);
}

class BallTexture : public testing::TestWithParam<std::string> {};

TEST_P(BallTexture, IsOpaqueSeamlessAndCalmAtThePoles) {
  const Image t = assetgen::MakeBallTexture(GetParam());
  ASSERT_EQ(t.width(), assetgen::kBallTextureWidth);
  ASSERT_EQ(t.height(), assetgen::kBallTextureHeight);
  // A join shows as a step across u = 0/1 larger than any step between neighbours inside the row
  // (an edge of the pattern may fall on the join, but then it is no larger than its other edges).
  int joinedRows = 0;
  for (int y = 0; y < t.height(); ++y) {
    float inside = 0.0f;
    for (int x = 0; x + 1 < t.width(); ++x) inside = std::max(inside, Difference(t.at(x, y), t.at(x + 1, y)));
    if (Difference(t.at(0, y), t.at(t.width() - 1, y)) > inside + 0.03f) ++joinedRows;
    for (int x = 0; x < t.width(); x += 7) ASSERT_EQ(t.at(x, y).a, 1.0f) << x << "," << y;
  }
  EXPECT_LE(joinedRows, t.height() / 50) << "a visible join at u = 0/1";
  // The first and last rows each cover a tiny circle around a pole. A pattern drawn on the ball
  // crosses that circle at most a couple of times; one laid out by longitude (stripes, bands)
  // runs round it many times and pinches into a star.
  for (int y : {0, t.height() - 1}) {
    std::vector<float> l(t.width());
    float lo = 10.0f, hi = -10.0f;
    for (int x = 0; x < t.width(); ++x) {
      const glm::vec4 c = t.at(x, y);
      l[x] = c.r + c.g + c.b;
      lo = std::min(lo, l[x]), hi = std::max(hi, l[x]);
    }
    if (hi - lo < 0.15f) continue;
    const float mid = (hi + lo) * 0.5f, band = (hi - lo) * 0.25f;
    int crossings = 0, side = 0;
    for (int k = 0; k < 2 * t.width(); ++k) {  // twice round, so the start counts like any other point
      const float v = l[k % t.width()];
      const int now = v > mid + band ? 1 : (v < mid - band ? -1 : side);
      if (side != 0 && now != side && k >= t.width()) ++crossings;
      side = now;
    }
    EXPECT_LE(crossings, 4) << "the pattern pinches at the " << (y == 0 ? "north" : "south") << " pole";
  }
}

std::vector<std::string> AllDesignNames() {
  std::vector<std::string> names;
  for (const auto& [name, painter] : assetgen::AllBallDesigns()) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(AllDesigns, BallTexture, testing::ValuesIn(AllDesignNames()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(BallTexture, DesignsSharingAPainterStillDiffer) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"ball_tex_classic", "ball_tex_minibowling"},         {"ball_tex_zombie_face_A", "ball_tex_zombie_face_B"},
      {"ball_tex_zombie_face_B", "ball_tex_zombie_face_C"}, {"pirate_ball_gem", "pirate_ball_ruby"},
      {"ball_tex_ninja_actors_A", "ball_tex_ninja_actors_B"}, {"pirate_ball_eyeball", "ball_tex_zombie_eyeball"}};
  for (const auto& [a, b] : pairs)
    EXPECT_GT(MeanDifference(assetgen::MakeBallTexture(a), assetgen::MakeBallTexture(b)), 0.1f) << a << " vs " << b;
}

TEST(BallTexture, IsTheSameOnEveryRun) {
  EXPECT_EQ(MeanDifference(assetgen::MakeBallTexture("ball_tex_jupiter"), assetgen::MakeBallTexture("ball_tex_jupiter")), 0.0f);
}

}  // namespace
