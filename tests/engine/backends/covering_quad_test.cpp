/*
 * Checks how CoveringQuad picks, from a list of UI quads in drawing order, the index of the last
 * one that hides everything before it, or nothing when there is none. Quads are plain black
 * rectangles, varied in one property at a time.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/gl/ui_pass.h"
#include "engine/rendering.h"
#include "engine/ui/ui_draw_list.h"

namespace {

using engine::UiQuad;

constexpr int kWidth = 320, kHeight = 480;

UiQuad Quad(glm::vec4 rect, float alpha = 1.0f) {
  UiQuad q;
  q.rect = rect;
  q.color = {0.0f, 0.0f, 0.0f, alpha};
  return q;
}

const glm::vec4 kWhole{0.0f, 0.0f, kWidth, kHeight};

// Only a quad that is sure to replace every pixel hides what was drawn before it.
TEST(CoveringQuad, OnlyAPlainOpaqueUnclippedQuadOverTheWholeAreaHidesWhatLiesUnder) {
  struct Case {
    const char* what;
    UiQuad quad;
    bool covers;
  };
  // Covers the whole area by its rectangle, but the clip leaves only 100 of the 480 rows to draw.
  UiQuad clipped = Quad(kWhole);
  clipped.clip = {0.0f, 0.0f, kWidth, 100.0f};
  UiQuad picture = Quad(kWhole);
  picture.texture = std::make_shared<engine::Texture>();  // its pixels may be see-through
  for (const Case& c : {Case{"opaque over everything", Quad(kWhole), true},
                        Case{"larger than the area", Quad({-10.0f, -10.0f, kWidth + 10.0f, kHeight + 10.0f}), true},
                        Case{"a little see-through", Quad(kWhole, 0.99f), false},
                        Case{"a pixel short", Quad({0.0f, 0.0f, kWidth - 1.0f, kHeight}), false},
                        Case{"clipped", clipped, false}, Case{"a picture", picture, false}}) {
    // The small quads on either side can't cover the area, so the answer is index 1 or nothing.
    EXPECT_EQ(engine::gl::CoveringQuad({Quad({0, 0, 10, 10}), c.quad, Quad({0, 0, 10, 10})}, kWidth, kHeight),
              c.covers ? std::optional<std::size_t>(1) : std::nullopt)
        << c.what;
  }
}

// Quads 0 and 2 both cover the area. Index 2 is the answer, since it hides 0 and 1 alike, and only
// the small quad 3 is drawn over it.
TEST(CoveringQuad, TheLastOfSeveralCoversIsTheOneThatCounts) {
  const std::vector<UiQuad> quads{Quad(kWhole), Quad({0, 0, 10, 10}), Quad(kWhole), Quad({0, 0, 10, 10}, 0.5f)};
  EXPECT_EQ(engine::gl::CoveringQuad(quads, kWidth, kHeight), std::optional<std::size_t>(2));
  EXPECT_EQ(engine::gl::CoveringQuad({}, kWidth, kHeight), std::nullopt);
}

}  // namespace
