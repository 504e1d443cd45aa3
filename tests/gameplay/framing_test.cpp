// What the game camera shows on each screen shape: the target board big in the picture, the ball
// waiting at the foot of the lane, every flight up to the backboard's top below the HUD (also in
// the last ball's close-up), and the scoreboard beside the board instead of over it. And a finger
// still sets the launch line where it always did, whatever the camera's placement.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/ui/rect_transform.h"
#include "engine/rendering.h"
#include "gameplay/hole_marks.h"
#include "support/playfield_fixture.h"
#include "support/temp_dir.h"

namespace {

struct ScreenCase {
  const char* name;
  const char* device;
  int width = 0, height = 0;  // 0: the profile's own screen
  // Least share of the camera's picture the board takes, of its area and of its height (the
  // shorter lens before gave 6.0 % and 23.8 % on the desktop window, 7.8 % and 22.7 % on Android).
  double minBoardShare, minBoardHeight;
  // Where a finger a quarter of the view's width right of its middle put the launch line with
  // the earlier camera: the physical touch that players learned.
  float launchLineAtQuarter;
};

const ScreenCase kScreens[] = {
    {"desktop window", "desktop", 0, 0, 0.100, 0.295, -0.05420f},
    {"9:16 window", "desktop", 540, 960, 0.113, 0.293, -0.04848f},
    {"3:4 window", "desktop", 768, 1024, 0.089, 0.295, -0.06098f},
    {"android", "android", 0, 0, 0.130, 0.280, -0.04056f},
    {"iphone", "iphone", 0, 0, 0.125, 0.280, -0.04183f},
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

  // Each printed value on the board, on screen.
  std::vector<Box> ValueMarks() {
    std::vector<Box> boxes;
    engine::GameObject* marks = engine::GameObject::Find("HoleValueMarks");
    EXPECT_NE(marks, nullptr);
    if (!marks) return boxes;
    for (const auto& ref : marks->GetComponent<rolvex::HoleValueMarks>()->placed()) {
      engine::GameObject* mark = ref.get();
      if (!mark) continue;
      auto* renderer = mark->GetComponent<engine::MeshRenderer>();
      Box box;
      const glm::vec3 h = renderer->mesh->size * 0.5f;  // a quad in its own x-y plane
      for (float x : {-h.x, h.x})
        for (float y : {-h.y, h.y}) box.Add(OnScreen(mark->transform().TransformPoint({x, y, 0.0f})));
      boxes.push_back(box);
    }
    EXPECT_EQ(boxes.size(), 11u) << "two values beside the 10 to 40 holes, one over the 50 and each 100";
    return boxes;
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
    EXPECT_GE((boardBox.top - boardBox.bottom) / view.height, s.minBoardHeight) << "the board is low in the picture";

    // The backboard, which the ball climbs to its top, stays in the picture under the HUD, also
    // while the view closes in on the last ball; so do the printed values.
    const float hud = HudBottom();
    rolvex::CameraLogic& logic = cameraLogic();
    const glm::vec3 rest = logic.zoom()->position();
    for (const glm::vec3& zoom : {rest, logic.zoomPosition}) {
      SCOPED_TRACE(zoom == rest ? "at rest" : "in the close-up");
      logic.zoom()->SetPosition(zoom);
      const Box b = BoxOnScreen("backboard");
      EXPECT_LE(b.top, hud + 1.0f) << "the backboard reaches under the HUD";
      EXPECT_GE(b.left, view.x);
      EXPECT_LE(b.right, view.x + view.width);
      for (const Box& mark : ValueMarks()) {
        // About ten pixels of a picture 960 high, the least that reads at a glance.
        EXPECT_GE((mark.top - mark.bottom) / view.height, 0.0105f) << "a value too small to read";
        EXPECT_LE(mark.top, hud) << "a value reaches under the HUD";
        EXPECT_TRUE(InView({mark.left, mark.bottom}) && InView({mark.right, mark.top})) << "a value is cut off";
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
    // The scoreboard: in the picture, clear of its edges, under the HUD, beside the board and the
    // backboard; also in the last ball's close-up, which pushes it outwards.
    engine::GameObject* scoreboard = engine::GameObject::Find("Scoreboard");
    ASSERT_NE(scoreboard, nullptr);
    auto* canvas = scoreboard->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(canvas, nullptr);
    for (const glm::vec3& zoom : {rest, logic.zoomPosition}) {
      SCOPED_TRACE(zoom == rest ? "at rest" : "in the close-up");
      logic.zoom()->SetPosition(zoom);
      Box sb;
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
          sb.Add(OnScreen(scoreboard->transform().TransformPoint({x * canvas->sizeDelta.x, y * canvas->sizeDelta.y, 0})));
      EXPECT_TRUE(InView({sb.left, sb.bottom}) && InView({sb.right, sb.top})) << "the scoreboard is cut off";
      EXPECT_GE(std::min(sb.left - view.x, view.x + view.width - sb.right), 0.01f * view.width)
          << "the scoreboard sits against the screen's edge";
      EXPECT_LE(sb.top, hud) << "the HUD covers the scoreboard";
      Box targets;
      for (const glm::vec3& v : mesh->vertices) targets.Add(OnScreen(board->transform().TransformPoint(v)));
      EXPECT_FALSE(sb.Overlaps(targets)) << "the scoreboard hides targets";
      EXPECT_FALSE(sb.Overlaps(BoxOnScreen("backboard"))) << "the scoreboard hides the backboard";
    }
    logic.zoom()->SetPosition(rest);
  }
}

TEST_F(Framing, EveryFlightStaysInSightUnderTheHudAlsoInTheLastBallsCloseUp) {
  testing_support::TempDir twoBalls;
  nlohmann::json table = nlohmann::json::parse(std::ifstream(std::filesystem::path(ROLVEX_RESOURCE_DIR) / "Scenes" / "Game.json"));
  table["ballManager"]["numBalls"] = 2;
  std::filesystem::create_directories(twoBalls.path() / "Scenes");
  std::ofstream(twoBalls.path() / "Scenes" / "Game.json") << table.dump();
  resourceRootsFirst = {twoBalls.path().string()};
  struct Launch {
    float line, xDelta, force;
  };
  const Launch launches[] = {{0.0f, 0.0f, 0.55f}, {0.0f, 0.0f, 0.72f}, {0.0f, 0.0f, 1.0f}, {-0.13f, 0.078f, 1.0f},
                             {0.13f, -0.078f, 0.85f}};
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.name);
    for (const Launch& launch : launches) {
      SCOPED_TRACE(testing::Message() << "launch from " << launch.line << " at " << launch.force);
      Open(s);
      const float hud = HudBottom();
      const float restZ = cameraLogic().zoom()->position().z;
      for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last ball" : "a ball before the last");
        // Until the ball before has found its hole (or come back), then the finger brings out the next.
        ASSERT_TRUE(RunUntil([&] {
          for (const auto& ref : balls().allBalls())
            if (ref.get() && ref.get()->IsActive()) return false;
          return true;
        }, 900));
        balls().SetBallStartPosition(launch.line);
        Frames(1);
        rolvex::Ball* flying = nullptr;
        for (const auto& ref : balls().allBalls())
          if (ref.get() && ref.get()->IsWaiting()) flying = ref.get();
        ASSERT_NE(flying, nullptr) << "no ball to throw";
        balls().LaunchNextBall(launch.xDelta, launch.force);
        auto* sphere = flying->gameObject().GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        const float radius = sphere->radius * flying->transform().lossyScale().x;
        int outOfSight = 0, frames = 0;
        float highest = -1e9f, closest = restZ;
        for (; frames < 2400 && (frames < 5 || flying->IsActive()); ++frames) {
          Frames(1);
          if (!flying->IsActive()) continue;  // sunk or given back: no longer on the table
          closest = std::min(closest, cameraLogic().zoom()->position().z);
          const glm::vec3 at = flying->GetPosition();
          const glm::vec2 top = OnScreen(at + glm::vec3(0, radius, 0));
          highest = std::max(highest, top.y);
          const bool seen = top.y <= hud && InView(top) && InView(OnScreen(at + glm::vec3(radius, -radius, 0))) &&
                            InView(OnScreen(at - glm::vec3(radius, radius, 0)));
          outOfSight += seen ? 0 : 1;
        }
        EXPECT_GT(frames, 30) << "the ball never flew";
        EXPECT_EQ(outOfSight, 0) << "the ball left the picture or passed under the HUD (highest at " << highest
                                 << ", HUD at " << hud << ")";
        if (last && launch.force >= 0.7f) EXPECT_LT(closest, restZ - 0.2f) << "the view never closed in";
      }
    }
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
