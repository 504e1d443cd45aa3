/*
 * Paints the whole UI sprite kit once and checks its pixels for what the panels rely on: sizes,
 * opacity, clear borders, strips that stretch, greys that take a tint, and colours that tell
 * states apart. The kSprites table is the reference for names and sizes. Sprites() gathers three
 * groups of assets into one map on first use, and the tests then only read from it, so they can
 * run in any order. Sprite() finds a picture by its bare name. The bleeding test paints its own
 * small image instead of using the kit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "assetgen/assets.h"
#include "assetgen/ui_art.h"
#include "tools/picture_checks.h"

namespace {

using picture_checks::Luma;
using picture_checks::MaxBorderAlpha;
using picture_checks::MaxSaturation;
using picture_checks::MeanAbsDiff;

struct Expected {
  const char* name;
  int width, height;
  // True lets a sprite keep solid pixels at its own border, so the cut-out test skips it. The
  // blockers and the prize awning set it as well, though they are only strips across the screen.
  bool fullScreen = false;
};

// Every sprite of the kit with the size the panels lay it out at.
const Expected kSprites[] = {
    {"LoadingBackgroundAnniversary", 640, 960, true}, {"LoadingBackgroundClassic", 640, 960, true}, {"MenuBackground", 640, 960, true},
    {"TestAdBackground", 640, 960, true},  {"BlockerTop", 640, 96, true},   {"BlockerBottom", 640, 96, true},
    {"Spark", 32, 32},                     {"LogoAnniversary", 500, 250},   {"LogoClassic", 500, 250},
    {"Dot", 20, 20},                       {"DownArrow", 44, 44},           {"Device", 110, 160},
    {"ButtonPause", 96, 96},               {"ButtonGamesPlayed", 96, 96},   {"ScorePlate", 320, 64},
    {"Panel", 480, 600},                   {"PanelHeader", 480, 96},        {"Button", 280, 88},
    {"ButtonSecondary", 280, 88},          {"ButtonSmall", 120, 72},        {"ButtonClose", 72, 72},
    {"Ticket", 96, 64},                    {"Star", 64, 64},                {"Toggle_On", 120, 64},
    {"Toggle_Off", 120, 64},               {"SliderTrack", 400, 24},        {"SliderKnob", 56, 56},
    {"Title", 600, 240},
    {"ButtonHome", 112, 112},              {"ButtonRestart", 112, 112},     {"ButtonVideo", 112, 112},
    {"ButtonSocial", 96, 96},              {"ButtonBoards", 96, 96},
    {"DataBox", 240, 64},                  {"RuleHorizontal", 400, 8},      {"RuleVertical", 8, 96},
    // The prize counter.
    {"PrizeCell", 600, 150},               {"PrizeIconBox", 132, 132},      {"PrizeLock", 64, 64},
    {"PrizeGamesBadge", 72, 72},           {"PrizeSelected", 72, 72},       {"PrizeAwning", 640, 84, true},
};

// All UI sprites, made once for the whole suite: they take a moment to paint.
const std::map<std::string, assetgen::Image>& Sprites() {
  // The static local runs this lambda on the first call only, whichever test makes it. If a path
  // comes up twice, emplace keeps the first image and that first test reports the failure. The
  // check has to be an EXPECT, because an ASSERT cannot return from a lambda that yields a value.
  static const auto sprites = [] {
    assetgen::AssetList list;
    assetgen::AddUiAssets(list, ROLVEX_RESOURCE_DIR);
    assetgen::AddHubPanelAssets(list, ROLVEX_RESOURCE_DIR);
    assetgen::AddPrizeRoomAssets(list, ROLVEX_RESOURCE_DIR);
    std::map<std::string, assetgen::Image> made;
    for (const auto& asset : list) {
      EXPECT_TRUE(made.emplace(asset.path, asset.make()).second) << asset.path << " is made twice";
    }
    return made;
  }();
  return sprites;
}

// A name that is not in the map makes at() throw, which fails the calling test. The reference
// stays good for the whole run because the map is never changed after it is built.
const assetgen::Image& Sprite(const std::string& name) { return Sprites().at("UI/Common/Sprites/" + name); }

TEST(UiAssets, EveryKitSpriteIsMadeAtItsLayoutSize) {
  // The count catches a sprite that is painted but not listed, and the loop below catches one that
  // is listed but not painted.
  EXPECT_EQ(Sprites().size(), std::size(kSprites));
  for (const Expected& e : kSprites) {
    SCOPED_TRACE(e.name);
    const auto it = Sprites().find(std::string("UI/Common/Sprites/") + e.name);
    // Must stop the test here, since the lines below would read through the end iterator.
    ASSERT_NE(it, Sprites().end());
    EXPECT_EQ(it->second.width(), e.width);
    EXPECT_EQ(it->second.height(), e.height);
  }
}

// A panel naming a sprite nobody paints would show an empty plate.
TEST(UiAssets, EverySpriteThePanelsNameIsPainted) {
  // The raw string needs its own delimiter because the pattern itself contains a bracket followed
  // by a quote, which would end a plain one. Group 1 is the path without quotes, in the same form
  // as the keys of the map.
  const std::regex sprite(R"re(sprite="(UI/Common/Sprites/[^"]+)")re");
  int named = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(ROLVEX_RESOURCE_DIR) / "UI")) {
    if (entry.path().extension() != ".xml") continue;
    std::stringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    // The regex iterators point into this string, so it needs a name that outlives the loop; a
    // temporary from str() would leave them dangling.
    const std::string xml = text.str();
    for (std::sregex_iterator m(xml.begin(), xml.end(), sprite), end; m != end; ++m, ++named)
      EXPECT_TRUE(Sprites().count((*m)[1].str())) << entry.path().filename() << " names " << (*m)[1].str();
  }
  // Without this the test would pass without checking anything if no panel file matched the
  // pattern.
  EXPECT_GT(named, 0);
}

TEST(UiAssets, FullScreenPicturesAreOpaqueAndDistinct) {
  const char* screens[] = {"LoadingBackgroundAnniversary", "LoadingBackgroundClassic", "MenuBackground", "TestAdBackground"};
  for (const char* name : screens) {
    SCOPED_TRACE(name);
    const assetgen::Image& img = Sprite(name);
    float minAlpha = 1.0f;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) minAlpha = std::min(minAlpha, img.at(x, y).a);
    EXPECT_EQ(minAlpha, 1.0f);
  }
  // Starting j after i gives the six different pairs of the four screens and never compares a
  // picture with itself.
  for (std::size_t i = 0; i < std::size(screens); ++i)
    for (std::size_t j = i + 1; j < std::size(screens); ++j)
      EXPECT_GT(MeanAbsDiff(Sprite(screens[i]), Sprite(screens[j])), 0.04f) << screens[i] << " vs " << screens[j];
}

// The bars stretch across screens of any width and cover the screen's edge.
TEST(UiAssets, BlockersAreOpaqueAtTheScreenEdgeAndPlainAlongTheirLength) {
  for (bool top : {true, false}) {
    SCOPED_TRACE(top ? "top" : "bottom");
    const assetgen::Image& img = Sprite(top ? "BlockerTop" : "BlockerBottom");
    // For the 96-row bars the top one has its edge at row 0 and fades out by row 95; the bottom
    // one is the other way round.
    const int edge = top ? 0 : img.height() - 1, inner = top ? img.height() - 1 : 0;
    EXPECT_EQ(img.at(320, edge).a, 1.0f);
    EXPECT_LT(img.at(320, inner).a, 0.05f);
    float worst = 0.0f;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        // Each pixel is compared with the first one of its own row, so a fade from row to row is
        // allowed but a change along the bar is not.
        const glm::vec4 d = glm::abs(img.at(x, y) - img.at(0, y));
        worst = std::max({worst, d.r, d.g, d.b, d.a});
      }
    EXPECT_LT(worst, 1e-4f);
  }
  const assetgen::Image& a = Sprite("BlockerTop");
  const assetgen::Image& b = Sprite("BlockerBottom");
  // The bars mirror each other: row 0 of the top one equals row 95 of the bottom one. One column
  // is enough, as the loop above has shown that the rows are plain.
  for (int y = 0; y < a.height(); ++y) EXPECT_EQ(a.at(10, y), b.at(10, b.height() - 1 - y)) << "row " << y;
}

// Transparent outside the shape, and the transparent ring around it carries the shape's edge
// colour: a filtered sprite with the fill colour there shows a light or dark fringe.
TEST(UiAssets, CutOutSpritesHaveClearBordersAndNoFringeColour) {
  for (const Expected& e : kSprites) {
    if (e.fullScreen) continue;
    SCOPED_TRACE(e.name);
    const assetgen::Image& img = Sprite(e.name);
    EXPECT_LT(MaxBorderAlpha(img), 0.05f);
    if (std::string(e.name) == "Spark") continue;  // a soft particle, white on a white fill
    int opaque = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) opaque += img.at(x, y).a > 0.99f;
    // More than an eighth of the area must be solid, so an almost empty picture fails. For the 20
    // by 20 dot that means at least 51 pixels.
    EXPECT_GT(opaque, img.width() * img.height() / 8);
    int fringe = 0;
    // The outermost pixels are left out so that the four neighbours read below stay inside the
    // image.
    for (int y = 1; y + 1 < img.height(); ++y)
      for (int x = 1; x + 1 < img.width(); ++x) {
        const glm::vec4& c = img.at(x, y);
        if (c.a > 0.0f) continue;
        for (glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
          const glm::vec4& n = img.at(x + d.x, y + d.y);
          const glm::vec3 diff = glm::abs(glm::vec3(c) - glm::vec3(n));
          // Counts a clear pixel whose hidden colour is far from a mostly solid neighbour. White
          // beside (0.8, 0.1, 0.1) differs by 0.2, 0.9 and 0.9, a mean of about 0.67, and counts
          // as fringe.
          if (n.a > 0.5f && (diff.r + diff.g + diff.b) / 3 > 0.5f) ++fringe;
        }
      }
    EXPECT_EQ(fringe, 0);
  }
}

TEST(UiAssets, BleedingFillsOnlyTransparentPixelsNearAShape) {
  assetgen::Image img(32, 32, glm::vec4(1, 1, 1, 0));
  assetgen::FillCircle(img, {16, 16}, 6, glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
  // BleedEdges changes the image in place, so the copy is what shows that no alpha value moved.
  const assetgen::Image before = img;
  assetgen::ui::BleedEdges(img, 3);
  EXPECT_EQ(img.at(16, 16), before.at(16, 16));
  // The fill began as transparent white, so a green value near 0.1 here can only have come from
  // the disc.
  const glm::vec4 near = img.at(16, 24);  // two pixels outside the disc
  EXPECT_EQ(near.a, 0.0f);
  EXPECT_NEAR(near.r, 0.8f, 0.05f);
  EXPECT_NEAR(near.g, 0.1f, 0.05f);
  EXPECT_EQ(img.at(1, 1), glm::vec4(1, 1, 1, 0));  // far away: untouched
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(img.at(x, y).a, before.at(x, y).a) << x << "," << y;
}

// The 9-sliced window: a plain middle, and edge strips that look the same all along.
TEST(UiAssets, PanelStretchesAsANineSlice) {
  const assetgen::Image& img = Sprite("Panel");
  constexpr int border = 48;
  const int w = img.width(), h = img.height();
  const glm::vec4 centre = img.at(w / 2, h / 2);
  EXPECT_EQ(centre.a, 1.0f);
  float centreSpread = 0.0f, leftSpread = 0.0f, topSpread = 0.0f;
  for (int y = border; y < h - border; ++y)
    for (int x = border; x < w - border; ++x) {
      const glm::vec4 d = glm::abs(img.at(x, y) - centre);
      centreSpread = std::max({centreSpread, d.r, d.g, d.b, d.a});
    }
  for (int y = border; y < h - border; ++y)
    for (int x = 0; x < border; ++x) {
      // Each column is compared with its own pixel at half height, so columns may differ from each
      // other. The right edge is read mirrored into the same figure. The corners are left out
      // because a nine-slice does not stretch them.
      const glm::vec4 l = glm::abs(img.at(x, y) - img.at(x, h / 2)), r = glm::abs(img.at(w - 1 - x, y) - img.at(w - 1 - x, h / 2));
      leftSpread = std::max({leftSpread, l.r, l.g, l.b, l.a, r.r, r.g, r.b, r.a});
    }
  for (int x = border; x < w - border; ++x)
    for (int y = 0; y < border; ++y) {
      const glm::vec4 t = glm::abs(img.at(x, y) - img.at(w / 2, y)), b = glm::abs(img.at(x, h - 1 - y) - img.at(w / 2, h - 1 - y));
      topSpread = std::max({topSpread, t.r, t.g, t.b, t.a, b.r, b.g, b.b, b.a});
    }
  EXPECT_LT(centreSpread, 0.01f);
  EXPECT_LT(leftSpread, 0.01f);
  EXPECT_LT(topSpread, 0.01f);
  // The decoration is in the border: it is not just a plain box.
  EXPECT_GT(glm::length(glm::vec3(img.at(20, h / 2)) - glm::vec3(centre)), 0.3f);
}

// The particle emitter and the overlay tint these, so any colour of their own would be mixed in.
TEST(UiAssets, TintedSpritesAreGrey) {
  for (const char* name : {"Spark", "Dot"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(MaxSaturation(Sprite(name), 0.02f), 0.02f);
  }
}

TEST(UiAssets, TogglesShowTheirStateAtAGlance) {
  // Mean brightness of one vertical third, for a 120-wide toggle columns 0 to 39 or 80 to 119.
  // Mostly clear pixels are skipped so their hidden colour does not count, and max() gives 0
  // instead of a division by zero.
  auto thirdLuma = [](const assetgen::Image& img, int third) {
    float sum = 0.0f;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = third * img.width() / 3; x < (third + 1) * img.width() / 3; ++x)
        if (img.at(x, y).a > 0.5f) sum += Luma(img.at(x, y)), ++n;
    return sum / std::max(1, n);
  };
  const assetgen::Image& on = Sprite("Toggle_On");
  const assetgen::Image& off = Sprite("Toggle_Off");
  EXPECT_GT(thirdLuma(on, 2), thirdLuma(on, 0) + 0.1f) << "the knob sits right when on";
  EXPECT_GT(thirdLuma(off, 0), thirdLuma(off, 2) + 0.1f) << "the knob sits left when off";
  // Both points lie on the side away from the knob, so they read the bare track.
  const glm::vec4 track = on.at(20, 32), dim = off.at(100, 32);
  EXPECT_GT(track.g, track.r + 0.2f) << "on is green";
  EXPECT_LT(Luma(dim), Luma(track));
}

TEST(UiAssets, ButtonsKeepTheirColours) {
  const glm::vec4 green = Sprite("Button").at(140, 50), purple = Sprite("ButtonSecondary").at(140, 50),
                  gold = Sprite("ButtonSmall").at(60, 40);
  // The channels are compared with each other and not with fixed values, so a shade may change as
  // long as the hue stays clear.
  EXPECT_GT(green.g, std::max(green.r, green.b) + 0.2f);
  EXPECT_GT(purple.b, purple.g + 0.2f);
  EXPECT_GT(purple.r, purple.g);
  EXPECT_GT(std::min(gold.r, gold.g), gold.b + 0.3f);
  // Each round button shows its own sign.
  EXPECT_GT(MeanAbsDiff(Sprite("ButtonPause"), Sprite("ButtonGamesPlayed")), 0.05f);
}

// "ANNIVERSARY" sits under the name on its own logo only.
TEST(UiAssets, OnlyTheAnniversaryLogoCarriesTheRibbon) {
  auto coveredBelow = [](const assetgen::Image& img, int fromRow) {
    int n = 0;
    for (int y = fromRow; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.at(x, y).a > 0.5f;
    return n;
  };
  const assetgen::Image& anniversary = Sprite("LogoAnniversary");
  const assetgen::Image& classic = Sprite("LogoClassic");
  // A ratio is used because the classic logo may also have some paint in the last 90 rows.
  EXPECT_GT(coveredBelow(anniversary, 160), 2 * coveredBelow(classic, 160));
  EXPECT_GT(coveredBelow(classic, 0), anniversary.width() * anniversary.height() / 6) << "the name fills the classic logo";
}

}  // namespace
