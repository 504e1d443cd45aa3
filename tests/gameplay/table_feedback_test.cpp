// What the table shows of each ball, by the elements on screen: the score rising from the hole that
// made it, the sign of a ball given back, and the lamp of the hole a ball dropped into.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/rendering.h"
#include "engine/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/hole.h"
#include "gameplay/hole_marks.h"
#include "gameplay/score_manager.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::Ball;
using rolvex::Hole;

class TableFeedback : public testing_support::PlayfieldFixture {
 protected:
  void SetUp() override {
    PlayfieldFixture::SetUp();
    Frames(30);
  }
  Hole& HoleNamed(const std::string& name) { return *engine::GameObject::Find(name)->GetComponent<Hole>(); }
  Ball& BallInFlight() {
    balls().SetBallStartPosition(0.0f);
    balls().LaunchNextBall(0.0f, 0.2f);
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsActive()) return *ref;
    // A reference cannot stand for "none", so the helper throws, which GoogleTest reports as a
    // failure of the test.
    throw std::runtime_error("no ball in flight");
  }
  // Calls the hole's trigger handler directly with a live ball's collider, so a test does not
  // depend on the ball rolling into that hole.
  void Enter(Hole& hole) { hole.OnTriggerEnter(*BallInFlight().GetComponent<engine::Collider>()); }

  // The shown elements called `name` under the pop-ups' layer.
  std::vector<engine::GameObject*> Shown(const std::string& name) {
    std::vector<engine::GameObject*> out;
    // Children that are switched off are passed over, so a pop-up that is still in the layer but
    // no longer active counts as gone.
    for (engine::Transform* child : engine::GameObject::Find("ScorePopups")->transform().children())
      if (child->gameObject().name() == name && child->gameObject().activeInHierarchy()) out.push_back(&child->gameObject());
    return out;
  }
  static std::string TextOf(engine::GameObject& popup, const char* part) {
    return popup.transform().Find(part)->gameObject().GetComponent<engine::ui::Text>()->text;
  }
  // Where a point of the table appears on the 640 x 960 canvas, from its centre.
  glm::vec2 OnCanvas(const glm::vec3& world) {
    // Dividing by the screen size gives 0 to 1, and taking off 0.5 moves the origin to the centre.
    // A point a quarter of the way across lands at -0.25 * 640, or -160.
    const glm::vec3 s = engine::FindComponent<engine::Camera>("Main Camera")->WorldToScreenPoint(world);
    const auto* area = engine::GameObject::Find("ScorePopups")->GetComponent<engine::ui::RectTransform>();
    return {(s.x / engine::Screen::width() - 0.5f) * area->rect().width,
            (s.y / engine::Screen::height() - 0.5f) * area->rect().height};
  }
};

TEST_F(TableFeedback, AScoreRisesFromTheHoleThatMadeItWithItsMultiplierAndGoes) {
  struct Case {
    const char* hole;
    int multiplier;
    const char* shows;
    const char* times;
  } cases[] = {{"Hole40", 3, "+120", "x3"}, {"Hole100L", 1, "+100", ""}, {"Hole10", 2, "+20", "x2"}};
  for (const Case& c : cases) {
    // Set before the ball enters, because the score and its text are made on entry: 40 points at 3
    // show as +120.
    rolvex::ScoreManager::myMultiplier = c.multiplier;
    Hole& hole = HoleNamed(c.hole);
    Enter(hole);
    const auto shown = Shown("ScorePopup");
    ASSERT_EQ(shown.size(), 1u) << c.hole;
    EXPECT_EQ(TextOf(*shown[0], "Text"), c.shows);
    EXPECT_EQ(TextOf(*shown[0], "Multiplier"), c.times);
    // Read before a frame has passed, while the pop-up is still where it was placed over the hole.
    const glm::vec2 at(shown[0]->transform().localPosition());
    const glm::vec2 hole2d = OnCanvas(hole.transform().position());
    EXPECT_NEAR(at.x, hole2d.x, 8.0f) << c.hole << ": the score is not over its hole";
    EXPECT_NEAR(at.y, hole2d.y, 8.0f) << c.hole;
    Frames(30);
    ASSERT_EQ(Shown("ScorePopup").size(), 1u);
    EXPECT_GT(Shown("ScorePopup")[0]->transform().localPosition().y, at.y + 20.0f) << "it rises";
    // 70 frames after the entry the pop-up has to be gone. The next case counts on that, as it
    // expects to find exactly one.
    Frames(40);
    EXPECT_TRUE(Shown("ScorePopup").empty()) << c.hole << ": the score stays up";
  }
}

TEST_F(TableFeedback, ABallGivenBackSaysSoAndACountWithoutPointsShowsNothing) {
  Enter(HoleNamed("ReturnVolume"));
  ASSERT_EQ(Shown("BallReturned").size(), 1u);
  EXPECT_EQ(TextOf(*Shown("BallReturned")[0], "Text"), "BALL RETURNED");
  EXPECT_TRUE(Shown("ScorePopup").empty());
  // The sign must have left before the next ball enters, or the last check would find this one.
  Frames(90);
  EXPECT_TRUE(Shown("BallReturned").empty()) << "the sign is a short one";

  Enter(HoleNamed("CountingVolume"));
  EXPECT_TRUE(Shown("ScorePopup").empty());
  EXPECT_TRUE(Shown("BallReturned").empty());
}

TEST_F(TableFeedback, TheLampOfTheHoleABallDropsIntoFlaresAndDiesAway) {
  // What a lamp shows: the opacity of its glow.
  auto lampOf = [](const char* hole) {
    engine::Transform* lamp = engine::GameObject::Find(hole)->transform().Find("HoleLamp");
    return lamp->gameObject().GetComponent<engine::MeshRenderer>()->material->color().a;
  };
  // Taken before a ball drops in, as the level from which the flare is measured and to which it
  // must return.
  const float rest = lampOf("Hole30");
  EXPECT_GT(rest, 0.0f) << "a lamp at rest still glows faintly";
  Enter(HoleNamed("Hole30"));
  Frames(1);
  EXPECT_GT(lampOf("Hole30"), rest + 0.5f);
  // Hole20 had no ball, so its lamp has to keep its own opacity. A material shared between the
  // lamps would light both.
  EXPECT_FLOAT_EQ(lampOf("Hole20"), rest) << "another hole's lamp lit";
  Frames(90);
  // The glow fades toward its resting level, so a small remainder is allowed after 91 frames.
  EXPECT_NEAR(lampOf("Hole30"), rest, 0.01f);
}

}  // namespace
