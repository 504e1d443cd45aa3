/*
 * Tests a running game on the playfield: how saved choices dress the table and ball, how touch,
 * mouse and stick input becomes a launch, and how the camera is placed, tilted and fitted to the
 * screen. The look is settled when a game starts, so those tests save their choice, reload, and
 * then read the materials. A launch is recognised by the number of balls left going down by one.
 * Input tests feed events and then let frames pass, since mouse, stick and key state is picked up
 * as the game runs.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics.h"
#include "flow/game_flow.h"
#include "persistence/player_prefs_manager.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::BALL_TRAIL;
using rolvex::CameraLogic;
using rolvex::MainGame;

class GameSetup : public testing_support::PlayfieldFixture {
 protected:
  // The next game, dressed with the given table theme and ball design.
  void Restart(const std::string& table, const std::string& ball) {
    // Both names are saved before the reload, because the new game takes its look from them as it
    // starts.
    rolvex::PlayerPrefsManager::SetSafeString("TableTexture", table);
    rolvex::PlayerPrefsManager::SetSafeString("BallTexture", ball);
    rolvex::LoadManager::instance()->ReloadGame2();
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's checks
    // still run after a reload that did not finish.
    ASSERT_TRUE(RunUntil([] { return !rolvex::LoadManager::instance()->isLoading; }, 600));
  }
};

TEST_F(GameSetup, ThemesDressTheCabinetWallAndFloor) {
  struct Case {
    const char* key;
    const char* cabinet;
    const char* wall;  // "" when the wall keeps what it had
    glm::vec2 wallScale, wallOffset;
    bool backdrop;
  };
  // The last row's key matches no theme and is given the classic cabinet and wall, so an unknown
  // saved name still ends in a dressed table.
  const Case cases[] = {
      {"Nature", "Anniversary/Textures/Table/Nature/table_tex_cabinet_nature",
       "Anniversary/Textures/Table/Nature/nature_wall_tile", {2, 1}, {0, 0}, true},
      {"Zombie", "Anniversary/Textures/Table/Zombie/table_tex_cabinet_zombie",
       "Anniversary/Textures/Table/Zombie/zombie_wall_tile", {1, 1}, {0.15f, 0}, true},
      {"Ninja", "Anniversary/Textures/Table/Ninja/table_tex_cabinet_ninja", "", {1, 1}, {0, 0}, false},
      {"NoSuchTheme", "Anniversary/Textures/Table/RXAE_Classic/table_tex_cabinet_RXAE_classic_android",
       "Anniversary/Textures/Table/RXAE_Classic/RXAE_classic_wall_tile", {2, 1}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    Restart(c.key, "Classic");
    // Fetched after each reload and not kept from one case to the next, since the reload starts
    // another game.
    MainGame& game = mainGame();
    EXPECT_EQ(game.tableMaterial->GetTexturePath("_MainTex"), c.cabinet) << c.key;
    EXPECT_EQ(game.wallMaterial->GetTexturePath("_MainTex"), c.wall) << c.key;
    EXPECT_EQ(game.wallMaterial->GetTextureScale("_MainTex"), c.wallScale) << c.key;
    EXPECT_EQ(game.wallMaterial->GetTextureOffset("_MainTex"), c.wallOffset) << c.key;
    EXPECT_EQ(engine::GameObject::Find("backdrop") != nullptr, c.backdrop) << c.key;
    EXPECT_NE(game.props(), nullptr) << c.key;
  }
  Restart("Zombie", "Classic");
  EXPECT_EQ(mainGame().wallMaterial->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(mainGame().floorMaterial->GetTextureScale("_MainTex"), glm::vec2(6, 4));
  EXPECT_EQ(mainGame().floorMaterial->GetTexturePath("_LightMap"), "");
  Restart("Nature", "Classic");
  EXPECT_EQ(mainGame().floorMaterial->GetTexturePath("_LightMap"),
            "Anniversary/Textures/Lightmaps/lightmaps_theme_nature/lightmap_floor_nature");
}

TEST_F(GameSetup, BallDesignsChooseTextureTrailAndRing) {
  struct Case {
    const char* key;
    const char* texture;
    BALL_TRAIL trail;
    bool ring;
  };
  const Case cases[] = {
      {"SpaceSaturn", "Anniversary/Textures/Ball/space/ball_tex_saturn", BALL_TRAIL::NONE, true},
      {"ExclusiveFruitWatermelon", "Anniversary/Textures/Ball/exclusive_fruit/fruit_ball_melon",
       BALL_TRAIL::EXCLUSIVE_MELON, false},
      {"NatureTreebark", "Anniversary/Textures/Ball/nature/ball_tex_bark", BALL_TRAIL::NONE, false},
      {"NoSuchBall", "Textures/Ball/ball_tex_classic", BALL_TRAIL::NONE, false},
  };
  for (const Case& c : cases) {
    // The table theme is the same in all cases, so a difference in the results comes from the ball
    // design.
    Restart("Anniversary", c.key);
    EXPECT_EQ(mainGame().ballMaterial->GetTexturePath("_MainTex"), c.texture) << c.key;
    EXPECT_EQ(mainGame().ShowBallTrail(), c.trail) << c.key;
    EXPECT_EQ(mainGame().ShowBallRing(), c.ring) << c.key;
    rolvex::Ball* first = balls().allBalls()[0].get();
    // A ring is seen when its renderer exists, its object is active in the scene and the renderer
    // is enabled. The existence test comes first, so a ball without a ring counts as false and is
    // not followed through a null pointer.
    EXPECT_EQ(first->ringRenderer() && first->ringRenderer()->gameObject().activeInHierarchy() &&
                  first->ringRenderer()->enabled(),
              c.ring)
        << c.key;
  }
}

TEST_F(GameSetup, FirstGameWritesTiltOffAndTheDefaultSensitivity) {
  // The preference is stored the other way round: 1 means tilt is off, which is why IsTiltEnabled
  // answers false.
  EXPECT_EQ(prefs().GetInt("TiltDisabled"), 1);
  EXPECT_FALSE(MainGame::IsTiltEnabled());
  EXPECT_FLOAT_EQ(prefs().GetFloat("Sensitivity"), 0.5f);
  EXPECT_FLOAT_EQ(mainGame().GetSensitivityValue(), 0.5f);
  EXPECT_EQ(rolvex::GameFlow::instance()->mainGame, &mainGame());
}

TEST_F(GameSetup, SwipesThatDoNotQualifyLaunchNothing) {
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const int left = balls().GetNumBallsLeft();
  // Another finger lifting ends nothing; the swipe start stays.
  mainGame().TouchBegin({320, 100}, 1);
  // The height from 100 to 600 would make a proper swipe, so the finger number is what must keep
  // this lift from launching.
  mainGame().TouchEnd({320, 600}, 2);
  EXPECT_EQ(balls().GetNumBallsLeft(), left);
  // A tiny upward movement, then a downward one with no ball on the ramp.
  mainGame().TouchEnd({320, 101}, 1);
  // The lift after one unit used up the first touch, so the downward movement needs a touch of its
  // own.
  mainGame().TouchBegin({320, 400}, 1);
  mainGame().TouchEnd({320, 200}, 1);
  // Two frames pass before counting, so a launch made in the next update would show as well.
  Frames(2);
  EXPECT_EQ(balls().GetNumBallsLeft(), left);
  // A real swipe launches.
  mainGame().TouchBegin({320, 100}, 1);
  // Gives the swipe a duration, so the lift does not fall in the same instant as the touch.
  Frames(10);
  mainGame().TouchEnd({330, 500}, 1);
  EXPECT_EQ(balls().GetNumBallsLeft(), left - 1);
}

TEST_F(GameSetup, TheMouseStandsInForTheFingerOnTheDesktop) {
  const int left = balls().GetNumBallsLeft();
  auto& input = engine::Input::state();
  // The pointer is moved before the button goes down, because the swipe starts where it stands at
  // the press.
  input.MouseMove({320, 100});
  input.MouseButtonEvent(0, true);
  Frames(8);
  // The last move and the release fall in the same frame, so the release has to be taken together
  // with the new position, 420 units above the start.
  input.MouseMove({320, 520});
  input.MouseButtonEvent(0, false);
  Frames(1);
  EXPECT_EQ(balls().GetNumBallsLeft(), left - 1);
}

TEST_F(GameSetup, AControllersFlickLaunchesABallAndAFartherFlickLaunchesItHarder) {
  auto& input = engine::Input::state();
  // The right stick pushed up to `reach` over a few frames and let go; the launched ball's speed.
  auto flick = [&](float reach) {
    // The index is read before the flick, because the launch moves it on to the following ball.
    const int left = balls().GetNumBallsLeft(), next = balls().GetNextBallIndex();
    for (int i = 1; i <= 4; ++i) {
      // The push grows in four equal steps: for a reach of 0.5 the stick stands at 0.125, 0.25,
      // 0.375 and 0.5.
      input.SetRightStick({0.0f, reach * i / 4});
      Frames(1);
    }
    // Letting go is what launches, so the count is checked one frame after this.
    input.SetRightStick({0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(balls().GetNumBallsLeft(), left - 1) << "reach " << reach;
    return glm::length(balls().allBalls()[next]->GetComponent<engine::Rigidbody>()->velocity());
  };
  Frames(2);
  const float soft = flick(0.5f);
  Frames(240);
  const float hard = flick(1.0f);
  EXPECT_GT(hard, soft * 1.2f);
  // A stick resting a little off centre launches nothing.
  const int left = balls().GetNumBallsLeft();
  input.SetRightStick({0.1f, 0.2f});
  Frames(30);
  // The release is part of the check, since a flick launches when the stick is let go.
  input.SetRightStick({0.0f, 0.0f});
  Frames(2);
  EXPECT_EQ(balls().GetNumBallsLeft(), left);
}

TEST_F(GameSetup, WhereTheFingerTouchesDownPicksTheLaunchLineAcrossTheScreen) {
  auto& input = engine::Input::state();
  // Presses and releases at one point. With no movement there is no swipe, but the touch still
  // sets the line the next ball starts from.
  auto lineAt = [&](float x) {
    input.MouseMove({x, 100});
    input.MouseButtonEvent(0, true);
    Frames(1);
    input.MouseButtonEvent(0, false);
    Frames(1);
    return balls().GetBallStartPosition();
  };
  // The player looks up the alley toward -z: the right of the screen is the world's -x.
  EXPECT_NEAR(lineAt(320), 0.0f, 0.005f);
  // 400 and 240 lie 80 to each side of the middle at 320, so the two lines must mirror each other.
  const float right = lineAt(400), left = lineAt(240);
  EXPECT_LT(right, -0.02f);
  EXPECT_NEAR(left, -right, 0.005f);
  EXPECT_FLOAT_EQ(lineAt(639), -0.17f) << "the far edge is clamped to the alley";
  EXPECT_FLOAT_EQ(lineAt(0), 0.17f);
  // And the camera maps that screen point back and forth consistently.
  const engine::Camera& camera = *engine::Camera::main();
  // The third value is the depth in front of the camera. It has to survive the round trip along
  // with the screen point.
  const glm::vec3 world = camera.ScreenToWorldPoint({400, 100, 2.0f});
  const glm::vec3 back = camera.WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, 400, 0.01);
  EXPECT_NEAR(back.y, 100, 0.01);
  EXPECT_NEAR(back.z, 2.0f, 1e-4);
}

class Camera : public testing_support::PlayfieldFixture {};

TEST_F(Camera, PlacementFollowsTheScreenShape) {
  CameraLogic& logic = cameraLogic();
  struct Case {
    float ratio;
    const rolvex::CameraPlacement* expected;
  };
  // The ratio is width over height, so 9:16 gives 0.5625 and 3:4 gives 0.75. 0.5599 already
  // belongs to the ultra placement, so the border with hd lies in the narrow gap between those two
  // values.
  const Case cases[] = {{0.5625f, &logic.hd},     {0.75f, &logic.iPad},  {0.46f, &logic.ultra},
                        {0.6667f, &logic.legacy}, {0.6f, &logic.legacy}, {0.5599f, &logic.ultra}};
  // Compares addresses and not contents, so two placements with equal numbers could not be
  // mistaken for each other.
  for (const Case& c : cases) EXPECT_EQ(&logic.PlacementFor(c.ratio), c.expected) << c.ratio;
}

TEST_F(Camera, TiltRollHasADeadZoneAndALimitAndStopsWhilePaused) {
  CameraLogic& logic = cameraLogic();
  logic.RotateCamera(0.05f);
  // An input of 0.05 falls in the dead zone and leaves the target level, while 2 is cut to the
  // limit of 0.25 on either side.
  EXPECT_FLOAT_EQ(logic.targetRotationValue().z, 0.0f);
  logic.RotateCamera(2.0f);
  EXPECT_FLOAT_EQ(logic.targetRotationValue().z, 0.25f);
  logic.RotateCamera(-2.0f);
  EXPECT_FLOAT_EQ(logic.targetRotationValue().z, -0.25f);
  // The arrow keys tilt on the desktop when tilt is on.
  MainGame::EnableTilt(true);
  engine::Input::state().KeyEvent(engine::KeyCode::LeftArrow, true);
  Frames(40);
  const glm::quat rolled = logic.zoom()->rotation();
  EXPECT_LT(rolled.z, -0.05f);
  // Paused first, and then the key is let go and tilt switched off. Either would bring the view
  // back level in a running game, so an unchanged roll shows that the pause holds it.
  rolvex::GameAssets::Find()->ShowPauseMenu();
  engine::Input::state().KeyEvent(engine::KeyCode::LeftArrow, false);
  MainGame::EnableTilt(false);
  Frames(30);
  EXPECT_FLOAT_EQ(logic.zoom()->rotation().z, rolled.z);
  rolvex::GameAssets::Find()->Back();
  Frames(120);
  EXPECT_NEAR(logic.zoom()->rotation().z, 0.0f, 1e-3);  // tilt off eases the view back level
}

TEST_F(Camera, APhoneWithACutOutNarrowsTheViewportAndAPlainScreenKeepsIt) {
  EXPECT_EQ(engine::Camera::main()->rect, (engine::Rect{0, 0, 1, 1}));
  Boot("android");
  StartGame();
  const engine::Rect r = engine::Camera::main()->rect;
  EXPECT_FLOAT_EQ(r.y, -0.006f);
  EXPECT_FLOAT_EQ(r.width, 1.0f);
  // The height keeps half of the 90 by which 2250 falls short of 2340: 2295 / 2340 is about 0.981.
  EXPECT_NEAR(r.height, (2250.0f + 90.0f * 0.5f) / 2340.0f, 1e-5);
  EXPECT_EQ(&cameraLogic().PlacementFor(rolvex::GameFlow::screenWidthOverHeight), &cameraLogic().ultra);
}

}  // namespace
