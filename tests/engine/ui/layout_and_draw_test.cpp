/*
 * Pins down how UI rectangles become window pixels and how canvases become quads. Most tests build
 * a small object tree from XML with Panel(), then read its rectangles, its text measurements or
 * the list filled by CollectDrawList. ScreenRect measures y from the bottom of the window, while
 * draw list quads measure it from the top, so expected tops are written as 960 minus a height.
 * Unless a test passes another size, the numbers rest on a 640 x 960 window where one canvas unit
 * is one pixel.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/draw_list_source.h"
#include "support/ui_fixture.h"

namespace {

using engine::Rect;
using engine::ui::RectTransform;

// A quad's corners (x0, y0, x1, y1) as x, y, width, height.
Rect RectOf(const glm::vec4& corners) { return Rect{corners.x, corners.y, corners.z - corners.x, corners.w - corners.y}; }

// A hundredth of a pixel absorbs float rounding at fractional scales such as 1.6875, yet still
// catches an edge that is one pixel off.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.width, expected.width, 0.01f);
  EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

// position and size are in canvas units. The factor to pixels is the smaller of screenW / 640 and
// screenH / 960, so the 640 x 960 area stays fully visible and the canvas grows along the other
// axis.
struct AnchorCase {
  const char* what;
  int screenW, screenH;
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // screen pixels, origin bottom-left
};

class UiLayout : public testing_support::UiFixture {};

TEST_F(UiLayout, AnchorsFollowTheWindowAndTheReferenceAreaAlwaysFits) {
  const AnchorCase cases[] = {
      {"centred, reference window", 640, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {270, 455, 100, 50}},
      {"centred, double window", 1280, 1920, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {540, 910, 200, 100}},
      // A tall phone: the width decides the scale (1.6875) and the canvas is 640 x 1386.67 units.
      {"top edge, tall phone", 1080, 2340, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 80}, {371.25f, 2171.25f, 337.5f, 135}},
      {"stretched with insets, tall phone", 1080, 2340, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {33.75f, 33.75f, 1012.5f, 2272.5f}},
      // A landscape window: the height decides (1.125) and the canvas widens to 1706.67 units.
      {"lower-right corner, wide window", 1920, 1080, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {1796.25f, 11.25f, 112.5f, 112.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* object = engine::GameObject::Create("Element", &canvas->transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->sizeDelta = c.size;
    rect->SetAnchoredPosition(c.position);
    engine::ui::UiPlacement placement;
    // The window size is an argument, so the table can try several windows without changing the
    // fixture's own.
    ASSERT_TRUE(rect->Resolve(placement, c.screenW, c.screenH));
    ExpectRect(placement.ScreenRect(), c.expected);
    engine::DestroyImmediate(object);
  }
}

TEST_F(UiLayout, ScaleAndSizeChangesCarryToChildren) {
  auto* panel = Panel(R"(<Object name="P" size="200 100" scale="2 2">
                           <Object name="Child" anchor="stretch" size="-20 -20"/>
                         </Object>)");
  auto* child = panel->transform().Find("Child")->gameObject().GetComponent<RectTransform>();
  // Parent 400 x 200 pixels around the centre; the child keeps 10 units (20 px) of margin.
  ExpectRect(child->ScreenRect(), Rect{140, 400, 360, 160});
  // rect() is in the child's own units and leaves out the panel's scale: 200 - 20 = 180 here,
  // against 360 pixels on screen.
  EXPECT_NEAR(child->rect().width, 180.0f, 1e-4f);

  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50.0f);
  EXPECT_NEAR(child->rect().height, 50.0f, 1e-4f);
  // With stretched anchors sizeDelta is the difference from the parent's size: 50 - 100 = -50.
  EXPECT_NEAR(child->sizeDelta.y, -50.0f, 1e-4f);
}

TEST_F(UiLayout, DrawListIsInWindowPixelsFromTheTopWithGroupOpacityAndClipping) {
  Panel(R"(<Object name="P" anchor="bottomLeft" pivot="0 0" pos="10 20" size="100 50">
             <CanvasGroup alpha="0.5"/>
             <Image sprite="UI/DoesNotExist" color="1 0 0 0.8"/>
             <Object name="Viewport" anchor="stretch" size="0 0">
               <RectMask2D/>
               <Object name="Overflow" anchor="bottomLeft" pivot="0 0" size="300 10">
                 <Image color="#00FF00"/>
               </Object>
               <Object name="Hidden" anchor="bottomLeft" pivot="0 1" size="80 10">
                 <Image color="#FFFF00"/>
               </Object>
             </Object>
           </Object>)");
  auto* later = MakeCanvas("Later", 5);
  Panel(R"(<Object name="Top" size="10 10"><Image color="#0000FF"/></Object>)", later);

  std::vector<engine::UiQuad> quads;
  engine::ui::CollectDrawList(quads, 640, 960);
  // Four images give three quads. Hidden hangs by its top pivot from the viewport's lower edge,
  // covering heights 10 to 20 while the viewport covers 20 to 70.
  ASSERT_EQ(quads.size(), 3u);
  // The missing picture draws as plain colour, its opacity halved by the group.
  EXPECT_EQ(quads[0].texture, nullptr);
  ExpectRect(RectOf(quads[0].rect), Rect{10, 960 - 70, 100, 50});
  EXPECT_NEAR(quads[0].color.a, 0.4f, 1e-5f);
  EXPECT_EQ(quads[0].clip, glm::vec4(0.0f));  // outside any mask: no clip
  // The overflowing child keeps its size but is clipped to the viewport.
  ExpectRect(RectOf(quads[1].rect), Rect{10, 960 - 30, 300, 10});
  ExpectRect(RectOf(quads[1].clip), Rect{10, 960 - 70, 100, 50});
  // The child wholly below the viewport is not drawn at all; the canvas with the higher sorting
  // order comes last.
  EXPECT_EQ(quads[2].color, glm::vec4(0, 0, 1, 1));

  canvas->GetComponent<engine::ui::Canvas>()->sortingOrder = 10;
  // The same vector goes in again. Blue at index 0 shows that the call replaces the old contents
  // and reads sortingOrder afresh, as 10 now ranks after the other canvas's 5.
  engine::ui::CollectDrawList(quads, 640, 960);
  EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 1, 1));
}

TEST_F(UiLayout, AWorldCanvasIsDrawnInTheSceneAndTakesNoInput) {
  engine::GameObject* board = engine::GameObject::Create("Board");
  auto* rect = board->AddComponent<RectTransform>();
  rect->sizeDelta = {200, 100};
  board->AddComponent<engine::ui::Canvas>()->renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  board->transform().SetPosition({1, 2, 3});
  board->transform().SetLocalScale(glm::vec3(0.01f));
  // The stretched width is 200 - 100 = 100 units, and the pivot x of 0 holds it to the board's
  // left edge. At scale 0.01 that covers x from 0 to 1.
  Panel(R"(<Object name="Digit" anchor="stretch" pivot="0 1" size="-100 0"><Image color="#FF0000"/></Object>)", board);

  std::vector<engine::ui::UiWorldQuad> world;
  engine::ui::CollectWorldDrawList(world);
  ASSERT_EQ(world.size(), 1u);
  // The left half of a 2 x 1 board centred on (1, 2, 3).
  const glm::vec3 expected[4] = {{0, 2.5f, 3}, {1, 2.5f, 3}, {1, 1.5f, 3}, {0, 1.5f, 3}};
  // The corner order is checked too: top left, top right, bottom right, bottom left.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::distance(world[0].corners[i], expected[i]), 0.0f, 1e-5f) << i;
  }
  std::vector<engine::UiQuad> screen;
  engine::ui::CollectDrawList(screen, 640, 960);
  // The fixture's own canvas is empty here, so any quad would have come from the board.
  EXPECT_TRUE(screen.empty());
  EXPECT_EQ(engine::ui::EventSystem::Get().Raycast({320, 480}), nullptr);
}

TEST_F(UiLayout, TextMeasuresWithTheFontAndDrawsGlyphsFromOneGrowingAtlas) {
  auto* panel = Panel(R"(<Object name="Label" size="600 100">
                           <Text text="1,500" fontSize="40" alignment="MiddleCenter"/>
                         </Object>)");
  auto* text = panel->GetComponent<engine::ui::Text>();
  const float narrow = text->preferredWidth();
  EXPECT_GT(narrow, 40.0f);
  // The field is set directly with nothing to announce the change, so preferredWidth has to work
  // from the current values.
  text->fontSize = 80.0f;
  EXPECT_NEAR(text->preferredWidth(), 2.0f * narrow, 0.5f);
  text->text = "1,500,000";
  EXPECT_GT(text->preferredWidth(), 2.0f * narrow);
  text->fontSize = 40.0f;

  std::vector<engine::UiQuad> quads;
  engine::ui::CollectDrawList(quads, 640, 960);
  ASSERT_EQ(quads.size(), 9u);  // one per character of "1,500,000": all have ink
  const auto atlas = quads[0].texture;
  ASSERT_NE(atlas, nullptr);
  EXPECT_FALSE(atlas->rgba.empty());
  for (const auto& q : quads) EXPECT_EQ(q.texture, atlas);
  // Centred: the line's ink is spread evenly around the box's middle.
  float left = quads.front().rect.x, right = quads.back().rect.z;
  // Quads cover ink, and the blank margins of the first and last glyph can differ, hence the 4
  // pixels of slack.
  EXPECT_NEAR((left + right) * 0.5f, 320.0f, 4.0f);

  const auto version = atlas->version;
  text->text = "Quartz";
  engine::ui::CollectDrawList(quads, 640, 960);
  // The version is read through the pointer taken earlier: new letters are added to the same atlas
  // object, and a higher version marks the change.
  EXPECT_GT(atlas->version, version);

  // A text growing in an animation keeps its proportions between the sizes the atlas holds.
  auto inkWidth = [&] {
    engine::ui::CollectDrawList(quads, 640, 960);
    return quads.back().rect.z - quads.front().rect.x;
  };
  const float normal = inkWidth();
  panel->transform().SetLocalScale(glm::vec3(1.37f));
  EXPECT_NEAR(inkWidth(), normal * 1.37f, normal * 0.03f);
}

TEST_F(UiLayout, LongTextWrapsInsideItsBoxUnlessTold) {
  auto* panel = Panel(R"(<Object name="Label" size="200 400">
                           <Text text="Are you sure you want to redeem this prize?" fontSize="30"/>
                         </Object>)");
  auto* text = panel->GetComponent<engine::ui::Text>();
  auto* font = engine::ui::Font::Get(false);
  ASSERT_NE(font, nullptr);
  auto lines = text->Lines(*font, 30.0f, 200.0f);
  EXPECT_GT(lines.size(), 2u);
  // Half a pixel of slack is allowed over the 200 pixel limit.
  for (const auto& line : lines) EXPECT_LE(font->MeasureLine(line, 30.0f), 200.5f);
  text->wrap = false;
  EXPECT_EQ(text->Lines(*font, 30.0f, 200.0f).size(), 1u);
}

}  // namespace

namespace {

TEST(Utf8, TextsDecodeToCodePointsAndBrokenBytesBecomeReplacementCharacters) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"ascii", "x 25", U"x 25"},
      {"two bytes", "\xC3\x97", U"\u00D7"},
      {"three bytes", "\xE2\x82\xAC!", U"\u20AC!"},
      {"four bytes", "\xF0\x9F\x8E\xB3", U"\U0001F3B3"},
      {"cut short at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"stray continuation", "\x80z", U"\uFFFDz"},
      {"lead byte without continuation", "\xC3z", U"\uFFFDz"},
  };
  // In the broken cases each unusable byte gives one U+FFFD and decoding resumes at the next byte:
  // a trailing E2 82 gives two, while C3 before z gives one and keeps the z.
  for (const auto& c : cases) EXPECT_EQ(engine::ui::DecodeUtf8(c.bytes), c.expected) << c.what;
}

}  // namespace
