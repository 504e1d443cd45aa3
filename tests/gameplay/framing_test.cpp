// What the game camera shows on each screen shape: the target board big in the picture, the ball
// waiting at the foot of the lane, the whole flight up to the roof below the HUD, and the
// scoreboard beside the board instead of over it. And a finger still sets the launch line where it
// always did, whatever the camera's placement.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/ui/rect_transform.h"
#include "support/playfield_fixture.h"

namespace {

struct ScreenCase {
  const char* name;
  const char* device;
  int width = 0, height = 0;  // 0: the profile's own screen
  // Least share of the camera's picture the board takes (the earlier view gave 4.5 % on the
  // desktop window and 5.5 % on the tall phones).
  double minBoardShare;
  // Where a finger a quarter of the view's width right of its middle put the launch line with
  // the earlier camera: the physical touch that players learned.
  float launchLineAtQuarter;
};

const ScreenCase kScreens[] = {
    {"desktop window", "desktop", 0, 0, 0.052, -0.05420f},
    {"9:16 window", "desktop", 540, 960, 0.056, -0.04848f},
    {"3:4 window", "desktop", 768, 1024, 0.046, -0.06098f},
    {"android", "android", 0, 0, 0.065, -0.04056f},
    {"iphone", "iphone", 0, 0, 0.065, -0.04183f},
};

struct Box {
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  void Add(glm::vec2 p) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// Area of the convex hull of points (monotone chain).
double HullArea(std::vector<glm::dvec2> p) {
  std::sort(p.begin(), p.end(), [](auto a, auto b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<glm::dvec2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  double area = 0;
  for (std::size_t i = 0; i + 1 < k; ++i) area += hull[i].x * hull[i + 1].y - hull[i + 1].x * hull[i].y;
  return std::abs(area) * 0.5;
}

class Framing : public testing_support::PlayfieldFixture {
 protected:
  void Open(const ScreenCase& s) {
    Boot(s.device, s.width, s.height);
    StartGame();
    camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    view = camera->pixelRect();
  }
  glm::vec2 OnScreen(const glm::vec3& world) const {
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    EXPECT_GT(p.z, 0.0f) << "behind the camera";
    return {p.x, p.y};
  }
  bool InView(glm::vec2 p) const {
    return p.x >= view.x && p.x <= view.x + view.width && p.y >= view.y && p.y <= view.y + view.height;
  }
  // The corners of a box piece of the table, on screen.
  Box BoxOnScreen(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    Box box;
    if (!o) return box;
    const glm::vec3 h = o->GetComponent<engine::BoxCollider>() ? o->GetComponent<engine::BoxCollider>()->size * 0.5f
                                                              : glm::vec3(0.0f);
    for (float x : {-h.x, h.x})
      for (float y : {-h.y, h.y})
        for (float z : {-h.z, h.z}) box.Add(OnScreen(o->transform().TransformPoint({x, y, z})));
    return box;
  }
  // The bottom edge of the HUD's score plate: nothing of the flight may pass under it.
  float HudBottom() {
    engine::GameObject* plate = engine::GameObject::Find("ScoreText");
    EXPECT_NE(plate, nullptr);
    auto* rect = plate ? plate->GetComponent<engine::ui::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().y : view.y + view.height;
  }

  engine::Camera* camera = nullptr;
  engine::Rect view;
};

TEST_F(Framing, TheBoardIsLargeAndTheBallItsFlightAndTheScoreboardAreAllInSight) {
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.name);
    Open(s);
    // The target board's surface, every point of it on screen.
    engine::GameObject* board = engine::GameObject::Find("target_board");
    ASSERT_NE(board, nullptr);
    auto* mesh = board->GetComponent<engine::MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    std::vector<glm::dvec2> points;
    Box boardBox;
    int outside = 0;
    for (const glm::vec3& v : mesh->vertices) {
      const glm::vec2 p = OnScreen(board->transform().TransformPoint(v));
      outside += InView(p) ? 0 : 1;
      points.emplace_back(p.x, p.y);
      boardBox.Add(p);
    }
    EXPECT_EQ(outside, 0) << "the board runs out of the picture";
    const double share = HullArea(points) / (static_cast<double>(view.width) * view.height);
    EXPECT_GE(share, s.minBoardShare) << "the board is small in the picture";

    // The flight: the backboard and the roof the ball can reach stay in the picture, under the
    // HUD, also while the view closes in on the last ball.
    const float hud = HudBottom();
    rolvex::CameraLogic& logic = cameraLogic();
    const glm::vec3 rest = logic.zoom()->position();
    for (const glm::vec3& zoom : {rest, logic.zoomPosition}) {
      logic.zoom()->SetPosition(zoom);
      for (const char* piece : {"backboard", "roof_guard"}) {
        const Box b = BoxOnScreen(piece);
        EXPECT_LE(b.top, hud + 1.0f) << piece << " reaches under the HUD" << (zoom == rest ? "" : " in the close-up");
        EXPECT_GE(b.left, view.x) << piece;
        EXPECT_LE(b.right, view.x + view.width) << piece;
      }
    }
    logic.zoom()->SetPosition(rest);
    // The next ball waits at the foot of the lane wherever the finger puts it.
    for (float line : {-0.17f, 0.17f}) {
      balls().SetBallStartPosition(line);
      Frames(1);
      int waiting = 0;
      for (const auto& ref : balls().allBalls()) {
        rolvex::Ball* ball = ref.get();
        if (!ball || !ball->IsWaiting()) continue;
        ++waiting;
        const glm::vec3 at = ball->GetPosition();
        EXPECT_TRUE(InView(OnScreen(at - glm::vec3(0, 0.04f, 0)))) << "the waiting ball at " << line << " is out of sight";
      }
      EXPECT_EQ(waiting, 1);
    }
    // The scoreboard: in the picture, under the HUD, beside the board and the backboard.
    engine::GameObject* scoreboard = engine::GameObject::Find("Scoreboard");
    ASSERT_NE(scoreboard, nullptr);
    auto* canvas = scoreboard->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(canvas, nullptr);
    Box sb;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        sb.Add(OnScreen(scoreboard->transform().TransformPoint({x * canvas->sizeDelta.x, y * canvas->sizeDelta.y, 0})));
    EXPECT_TRUE(InView({sb.left, sb.bottom}) && InView({sb.right, sb.top})) << "the scoreboard is cut off";
    EXPECT_LE(sb.top, hud) << "the HUD covers the scoreboard";
    EXPECT_FALSE(sb.Overlaps(boardBox)) << "the scoreboard hides targets";
    EXPECT_FALSE(sb.Overlaps(BoxOnScreen("backboard"))) << "the scoreboard hides the backboard";
  }
}

TEST_F(Framing, AFingerSetsTheLaunchLineWhereItAlwaysDidOnEveryScreen) {
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.name);
    Open(s);
    const float y = view.y + view.height * 0.1f;
    mainGame().TouchBegin({view.x + view.width * 0.625f, y}, 0);
    EXPECT_NEAR(balls().GetBallStartPosition(), s.launchLineAtQuarter, 2e-4f);
    mainGame().TouchBegin({view.x + view.width * 0.5f, y}, 0);
    EXPECT_NEAR(balls().GetBallStartPosition(), 0.0f, 2e-4f);
  }
}

}  // namespace
