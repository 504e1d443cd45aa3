/*
 * Checks the effect art that assetgen paints: particle sprites, shadow, trails, the ring, bonus
 * badges, score digits and callouts. One test feeds small scene and ball data files through the
 * asset list and compares the resulting paths. The others call a painter directly and measure the
 * image in memory by alpha, brightness, saturation or mean difference, so they need no data files.
 * The limits are loose bounds on how a picture must look rather than exact pixels, so art can be
 * retouched within them.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>

#include "assetgen/assets.h"
#include "assetgen/effect_art.h"
#include "support/temp_dir.h"
#include "tools/picture_checks.h"

namespace {

using picture_checks::Luma;
using picture_checks::MaxBorderAlpha;
using picture_checks::MaxSaturation;
using picture_checks::MeanAbsDiff;

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // An ofstream does not create folders, so Scenes and Balls must exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // asset list reads it.
  std::ofstream(file) << text;
}

TEST(EffectAssets, ParticleAndBonusPathsComeFromTheSceneAndBallData) {
  testing_support::TempDir dir;
  // P/star appears in two holes, and P/fire appears both here and in the ball data, so the list
  // has to merge repeats within a file and across files.
  WriteFile(dir.path() / "Scenes/Game.json", R"({
    "effects": {"burst": {"rate": 10, "texture": "P/confetti"}, "fire": {"rate": 5, "texture": "P/fire"}},
    "holes": [{"stars": {"rate": 4, "texture": "P/star"}, "hoop": {"rate": 3, "texture": "P/ring"}},
              {"stars": {"rate": 4, "texture": "P/star"}}],
    "bonus": {"numBonusTickets": 25, "textures": {"bonus_icon3D_multiplier": "B/mult", "bonus_icon3D_balls": "B/ball",
                                                  "bonus_icon_3D_tickets": "B/tickets"}}
  })");
  WriteFile(dir.path() / "Balls/Ball.json", R"({"fire": {"rate": 1, "texture": "P/fire"}, "blueFire": {"rate": 1, "texture": "Q/fire_blue"}})");
  assetgen::AssetList list;
  assetgen::AddEffectAssets(list, dir.path());
  std::set<std::string> paths;
  // The insert reports false for a path already in the set, which catches a repeat that the set's
  // size alone would hide.
  for (const auto& a : list) EXPECT_TRUE(paths.insert(a.path).second) << a.path << " is made twice";
  for (const char* p : {"P/confetti", "P/fire", "P/star", "P/ring", "Q/fire_blue", "B/mult", "B/ball", "B/tickets",
                        "Common/Effects/shadow", "Common/Effects/trail", "Common/Effects/trail_fruit", "Common/Effects/saturn_ring",
                        "Common/Scoreboard/digit_0", "Common/Scoreboard/digit_9", "Common/Scoreboard/digit_blank",
                        "Common/Scoreboard/panel", "Common/Callouts/on_fire", "Common/Callouts/burning_up",
                        "Common/Callouts/perfect_bonus"})
    EXPECT_TRUE(paths.count(p)) << p;
  // The loop above proves only that paths are present; the exact total of 32 also fails on an
  // extra one. The first 8 are the distinct textures in the two data files, so a new built-in
  // picture changes one of the other terms.
  EXPECT_EQ(paths.size(), 8u + 4u + 12u + 8u);
}

// Particle colours tint the sprites, so they must be near grey, and soft enough to show no edge.
TEST(EffectAssets, ParticleSpritesAreGreyWithSoftTransparentEdges) {
  for (const char* name : {"confetti", "fire", "fire_blue", "explosion", "star", "ring", "anything_else"}) {
    SCOPED_TRACE(name);
    const assetgen::Image img = assetgen::PaintParticle(name);
    EXPECT_LT(MaxBorderAlpha(img), 0.05f);
    EXPECT_LT(MaxSaturation(img, 0.05f), 0.08f);
    float peak = 0.0f;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) peak = std::max(peak, img.at(x, y).a);
    // A fully transparent picture would pass the border limit, so some pixel has to be clearly
    // visible.
    EXPECT_GT(peak, 0.6f);
  }
  EXPECT_GT(MeanAbsDiff(assetgen::PaintParticle("fire"), assetgen::PaintParticle("fire_blue")), 0.02f);
}

TEST(EffectAssets, ShadowIsADarkBlobFadingToNothing) {
  const assetgen::Image img = assetgen::PaintShadow();
  EXPECT_GT(img.at(64, 64).a, 0.6f);
  EXPECT_LT(Luma(img.at(64, 64)), 0.05f);
  EXPECT_LT(MaxBorderAlpha(img), 0.01f);
  // The second point lies 32 pixels from the first in the same column, so a flat disc of even
  // alpha fails.
  EXPECT_GT(img.at(64, 64).a, img.at(64, 96).a);
}

TEST(EffectAssets, TrailsFadeAlongTheirLength) {
  for (bool fruit : {false, true}) {
    SCOPED_TRACE(fruit ? "fruit" : "plain");
    const assetgen::Image img = assetgen::PaintTrail(fruit);
    ASSERT_EQ(img.width(), 64);
    ASSERT_EQ(img.height(), 256);
    // Mean alpha of one row, so the fade is judged across the full width and not at a single
    // pixel.
    auto rowAlpha = [&](int y) {
      float sum = 0.0f;
      for (int x = 0; x < img.width(); ++x) sum += img.at(x, y).a;
      return sum / img.width();
    };
    EXPECT_GT(rowAlpha(8), rowAlpha(128));
    EXPECT_GT(rowAlpha(128), rowAlpha(240));
    EXPECT_LT(rowAlpha(255), 0.02f);
    EXPECT_LT(img.at(0, 8).a, 0.05f);  // soft sides
    EXPECT_LT(MaxSaturation(img, 0.05f), 0.08f);
  }
}

// u runs round the ring, so it must join; bands run across v with a see-through gap.
TEST(EffectAssets, SaturnRingJoinsRoundTheAngleAndHasAGap) {
  const assetgen::Image img = assetgen::PaintSaturnRing();
  ASSERT_EQ(img.width(), 512);
  ASSERT_EQ(img.height(), 64);
  EXPECT_LT(picture_checks::SeamRatio(img, true), 1.5f);
  std::vector<float> rows(64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 512; ++x) rows[y] += img.at(x, y).a / 512;
  }
  // The search covers rows 20 to 55 and overlaps the second band's range, so the gap may shift a
  // little; the two checks after it require a solid band on either side.
  const float gap = *std::min_element(rows.begin() + 20, rows.begin() + 56);
  EXPECT_LT(gap, 0.15f);
  EXPECT_GT(*std::max_element(rows.begin() + 8, rows.begin() + 20), 0.5f);
  EXPECT_GT(*std::max_element(rows.begin() + 44, rows.begin() + 58), 0.5f);
}

TEST(EffectAssets, BonusBadgesAreDistinctRoundIcons) {
  const assetgen::Image icons[] = {assetgen::PaintBonusIcon(assetgen::BonusKind::Multiplier, 10),
                                   assetgen::PaintBonusIcon(assetgen::BonusKind::Ball, 10),
                                   assetgen::PaintBonusIcon(assetgen::BonusKind::Tickets, 10)};
  for (const auto& img : icons) {
    ASSERT_EQ(img.width(), 256);
    ASSERT_EQ(img.height(), 256);
    EXPECT_LT(img.at(2, 2).a, 0.01f);
    EXPECT_GT(img.at(128, 128).a, 0.99f);
  }
  EXPECT_GT(MeanAbsDiff(icons[0], icons[1]), 0.05f);
  EXPECT_GT(MeanAbsDiff(icons[1], icons[2]), 0.05f);
  EXPECT_GT(MeanAbsDiff(icons[0], icons[2]), 0.05f);
  // The tickets badge shows the number it gives.
  EXPECT_GT(MeanAbsDiff(icons[2], assetgen::PaintBonusIcon(assetgen::BonusKind::Tickets, 25)), 0.001f);
}

// Reads each digit back segment by segment: lit segments glow, unlit ones stay faintly visible.
TEST(EffectAssets, ScoreDigitsLightTheRightSegments) {
  // Segment centres in the 64 x 96 picture: top, upper right, lower right, bottom, lower left,
  // upper left, middle.
  const glm::ivec2 centres[7] = {{32, 11}, {50, 29}, {50, 66}, {32, 85}, {14, 66}, {14, 29}, {32, 48}};
  // Indexed by digit, with the empty entry 10 for the blank. Letter 'a' + s matches centres[s], so
  // "bc" for 1 lights the upper right and lower right only.
  const char* lit[11] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg", ""};
  for (int digit = -1; digit <= 9; ++digit) {
    SCOPED_TRACE(digit);
    const assetgen::Image img = assetgen::PaintScoreDigit(digit);
    ASSERT_EQ(img.width(), 64);
    ASSERT_EQ(img.height(), 96);
    const std::string on = lit[digit < 0 ? 10 : digit];
    for (int s = 0; s < 7; ++s) {
      const float luma = Luma(img.at(centres[s].x, centres[s].y));
      if (on.find(static_cast<char>('a' + s)) != std::string::npos) EXPECT_GT(luma, 0.6f) << "segment " << char('a' + s);
      else {
        EXPECT_LT(luma, 0.3f) << "segment " << char('a' + s);
        // The background is sampled near the left edge of the same row, so an unlit segment must
        // be brighter than what surrounds it yet stay under 0.3.
        EXPECT_GT(luma, Luma(img.at(3, centres[s].y)) + 0.03f) << "segment " << char('a' + s) << " should stay faintly visible";
      }
    }
  }
}

TEST(EffectAssets, CalloutLetteringFitsInsideItsPicture) {
  for (const char* name : {"EXTRA TICKETS!", "PERFECT 100!", "ON FIRE!"}) {
    SCOPED_TRACE(name);
    for (auto style : {assetgen::CalloutStyle::Tickets, assetgen::CalloutStyle::Fire}) {
      const assetgen::Image img = assetgen::PaintCallout(name, style);
      ASSERT_EQ(img.width(), 512);
      ASSERT_EQ(img.height(), 256);
      EXPECT_LT(MaxBorderAlpha(img), 0.05f);
      int opaque = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) opaque += img.at(x, y).a > 0.5f;
      // With 512 x 256 pixels the bound is 21845, so more than a sixth of the picture must be over
      // half opaque.
      EXPECT_GT(opaque, img.width() * img.height() / 6) << "letters too small to read";
    }
  }
  EXPECT_GT(MeanAbsDiff(assetgen::PaintCallout("ON FIRE!", assetgen::CalloutStyle::Fire),
                        assetgen::PaintCallout("BURNING UP!", assetgen::CalloutStyle::BlueFire)), 0.02f);
}

}  // namespace
