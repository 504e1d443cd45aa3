// The values printed on the board lie on it whole: no corner of a value sinks under the board's
// surface, also where a value crosses the fold down the board's middle.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/rendering.h"
#include "gameplay/hole_marks.h"
#include "support/playfield_fixture.h"

namespace {

class HoleMarks : public testing_support::PlayfieldFixture {};

TEST_F(HoleMarks, EveryValueLiesWholeOnTheBoardAlsoAcrossItsFold) {
  auto* marks = engine::FindComponent<rolvex::HoleValueMarks>("HoleValueMarks");
  ASSERT_NE(marks, nullptr);
  ASSERT_FALSE(marks->placed().empty());
  bool crossesFold = false;
  for (const auto& ref : marks->placed()) {
    engine::GameObject* mark = ref.get();
    ASSERT_NE(mark, nullptr);
    const glm::vec3 h = mark->GetComponent<engine::MeshRenderer>()->mesh->size * 0.5f;
    crossesFold = crossesFold || std::abs(mark->transform().position().x) < h.x;
    for (float x : {-h.x, h.x})
      for (float y : {-h.y, h.y}) {
        const glm::vec3 corner = mark->transform().TransformPoint({x, y, 0.0f});
        engine::RaycastHit below;
        ASSERT_TRUE(engine::Physics::Raycast(corner + glm::vec3(0, 0.3f, 0), {0, -1, 0}, 0.6f, below, false))
            << "nothing under the corner at " << corner.x << ", " << corner.y << ", " << corner.z;
        ASSERT_NE(below.gameObject, nullptr);
        EXPECT_EQ(below.gameObject->name(), "target_board") << "a corner of a value hangs off the board";
        EXPECT_GE(corner.y, below.point.y - 1e-4f) << "a corner of a value at x " << corner.x << " sinks into the board";
      }
  }
  EXPECT_TRUE(crossesFold) << "no value crosses the middle: the fold goes untested";
}

}  // namespace
