/*
 * Builds the balls and their shadows, hands balls out one at a time for launch, and bends game
 * time around the last throw. A touch goes to SetBallStartPosition, which picks the ball and puts
 * it on the launch line; LaunchNextBall then sends that same ball off. Both rely on one index
 * shared by the ball list, the rack slots and the launched ball itself. Update eases the time
 * scale toward a target that the slow-motion calls set, and RegisterScore counts finished balls
 * until the game is complete.
 */
#include "gameplay/ball_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/time.h"
#include "state/game_state_manager.h"
#include "gameplay/ball.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/camera_logic.h"
#include "gameplay/main_game.h"
#include "gameplay/maths.h"
#include "gameplay/running_game.h"
#include "gameplay/table.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

namespace {
// A rotation drawn uniformly over all orientations, from the game's one random source.
glm::quat RandomRotation() {
  // Three uniform draws give a unit quaternion: a and b split its length so that a² + b² = 1, and
  // t1 and t2 are two independent angles. Drawing three Euler angles instead would crowd
  // orientations near the poles.
  const float u1 = engine::Random::value(), u2 = engine::Random::value(), u3 = engine::Random::value();
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  const float t1 = glm::two_pi<float>() * u2, t2 = glm::two_pi<float>() * u3;
  return glm::normalize(glm::quat(b * std::cos(t2), a * std::sin(t1), a * std::cos(t1), b * std::sin(t2)));
}
}  // namespace

void BallManager::Awake() {
  table = engine::FindComponent<Table>("Table");
  mainGame = engine::FindComponent<MainGame>("Game");
  cameraLogic = engine::FindComponent<CameraLogic>("Main Camera");
  bonusManager = engine::FindComponent<BonusManager>("BonusManager");
  maxPushForce = maxBallPushForce;

  // On mobile a single shadow serves every ball, so each launch moves it to the ball just thrown.
  const int shadows = platform::Platform::IsMobile() ? 1 : numBalls;
  for (int i = 0; i < shadows; ++i) {
    engine::GameObject* s =
        engine::Prefabs::Instantiate(shadowTemplate, glm::vec3(0.0f, -1000.0f, 0.0f), glm::quat(1, 0, 0, 0), &transform());
    // An entry is added even when no shadow was made, so positions in the list still match ball
    // slots.
    myShadow.emplace_back(s ? s->GetComponent<Shadow>() : nullptr);
  }
  const bool ringed = mainGame && mainGame->ShowBallRing();
  for (int i = 0; i < numBalls; ++i) {
    const glm::vec3 at = RackPosition(i);
    engine::GameObject* object = engine::Prefabs::Instantiate(ballTemplate, at, glm::quat(1, 0, 0, 0), &transform());
    Ball* ball = object ? object->GetComponent<Ball>() : nullptr;
    if (object) object->transform().SetRotation(RandomRotation());
    if (ball) {
      if (ringed) {
        ball->ShowRing();
      } else {
        ball->HideRing();
      }
    }
    // A null ball keeps its place too, because the list position doubles as rack slot and ball
    // index; the loops over the list therefore check for null.
    balls.emplace_back(ball);
  }
  numBallsRegistered = 0;
  totalBalls = numBalls;
  lastBallIndex = -1;
  targetTimeScale = 1.0f;
  timeScaleTime = 0.0f;
}

glm::vec3 BallManager::RackPosition(int slot) {
  // Each slot lies 0.1 further from the player and 0.01 higher, so the rack slopes down toward the
  // player: slot 0 is at y 0.45, z -0.858 and slot 3 at y 0.48, z -1.158.
  return {-0.3f, 0.45f + 0.01f * static_cast<float>(slot), -0.858f - 0.1f * static_cast<float>(slot)};
}

Shadow* BallManager::shadowFor(int slot) const {
  if (myShadow.empty()) return nullptr;
  if (platform::Platform::IsMobile()) return myShadow[0].get();
  return slot >= 0 && slot < static_cast<int>(myShadow.size()) ? myShadow[slot].get() : nullptr;
}

int BallManager::GetNumBallsLeft() const {
  int left = 0;
  for (const auto& ref : balls) {
    // The ball on the launch line still counts as left, since it becomes active only in Launch.
    if (const Ball* b = ref.get(); b && b->CanBeLaunched() && !b->IsActive()) ++left;
  }
  return left;
}

int BallManager::GetNextBallIndex() const {
  for (int i = 0; i < static_cast<int>(balls.size()); ++i) {
    if (const Ball* b = balls[i].get(); b && b->CanBeLaunched() && !b->IsActive()) return i;
  }
  return -1;
}

Ball* BallManager::GetBallOnRamp() const {
  Ball* nearest = nullptr;
  for (const auto& ref : balls) {
    Ball* b = ref.get();
    // The player is toward positive z, so the greatest z is the nearest ball.
    if (b && b->IsOnRamp() && (!nearest || b->GetPosition().z > nearest->GetPosition().z)) nearest = b;
  }
  return nearest;
}

void BallManager::SetBallStartPosition(float xPos) {
  ballStartXPosition = std::clamp(xPos, -0.17f, 0.17f);
  const int left = GetNumBallsLeft();
  if (left == 0) return;
  currentBallIndex = GetNextBallIndex();
  if (currentBallIndex == -1) return;
  // Balls compare their own index with this one on collisions, to decide whether they may start or
  // stop slow motion.
  if (left == 1) lastBallIndex = currentBallIndex;
  // Out of the rack to the foot of the lane, where the player sees it wait on the launch line. A
  // ball that waited there for an earlier touch goes back to the rack when another is chosen.
  bool rackChanged = false;
  for (int i = 0; i < static_cast<int>(balls.size()); ++i) {
    Ball* b = balls[i].get();
    if (b && i != currentBallIndex && b->IsWaiting()) {
      b->ReturnToRack(RackPosition(i));
      rackChanged = true;
    }
  }
  if (Ball* b = balls[currentBallIndex].get()) {
    // Has to be read before WaitAt, which marks the ball as waiting. Moving the same ball along
    // the line leaves the rack unchanged and so does not wake it.
    rackChanged = rackChanged || !b->IsWaiting();
    b->WaitAt(ballStartXPosition);
  }
  if (!rackChanged) return;
  for (const auto& ref : balls) {
    if (Ball* b = ref.get(); b && b->IsInRack()) b->WakeInRack();
  }
}

void BallManager::FixedUpdate() {
  // The physics would let the rack sleep only after two still seconds, and every launch wakes it,
  // so it would be simulated for most of a game; it sleeps as soon as all of it is at rest.
  int inRack = 0;
  for (const auto& ref : balls) {
    const Ball* b = ref.get();
    if (!b || !b->IsInRack()) continue;
    // One ball still moving keeps the whole rack awake, as its neighbours may yet have to roll
    // after it.
    if (!b->IsSettledInRack()) return;
    ++inRack;
  }
  if (inRack == 0) return;
  for (const auto& ref : balls) {
    if (Ball* b = ref.get(); b && b->IsInRack()) b->SleepInRack();
  }
}

void BallManager::LaunchNextBall(float xDelta, float launchForce) {
  if (GetNumBallsLeft() == 0) return;
  // The index comes from SetBallStartPosition, which has to run before the launch.
  if (currentBallIndex < 0 || currentBallIndex >= static_cast<int>(balls.size())) return;
  Ball* ball = balls[currentBallIndex].get();
  // The chosen ball may have been launched already by an earlier swipe; take the next one then.
  if (!ball || !ball->CanBeLaunched() || ball->IsActive()) return;
  lastRequestedForce = launchForce;
  launchForce = std::clamp(launchForce, 0.2f, 1.0f);
  spdlog::debug("Ball {} launched at strength {:.2f} (swiped {:.2f}), sideways {:.3f}, from x {:.3f}", currentBallIndex,
                launchForce, lastRequestedForce, xDelta, ballStartXPosition);
  const BALL_TRAIL trail = mainGame ? mainGame->ShowBallTrail() : BALL_TRAIL::NONE;
  // Strength scales both components, so xDelta alone sets the direction. A swipe of 0.1 is raised
  // to 0.2 and gives an impulse of 0.2 * maxPushForce up the lane and xDelta times that sideways.
  ball->Launch(maxPushForce * launchForce * glm::vec3(xDelta, 0.0f, -1.0f), ballStartXPosition,
               shadowFor(currentBallIndex), currentBallIndex, trail);
}

void BallManager::Update() {
  if (GameStateManager::GetGameState() != GAME_STATE::GAME) return;
  // The blend starts from the current scale, not from a stored one, and its factor grows each
  // frame, so the change begins gently and then speeds up.
  float scale = MathS::Lerp(engine::Time::timeScale(), targetTimeScale, timeScaleTime);
  engine::Time::SetTimeScale(scale);
  timeScaleTime += engine::Time::smoothDeltaTime() * timeScaleSpeed;
  // The physics step shrinks with the time scale: at 0.15 it is 0.0015 instead of 0.01, which
  // keeps slowed motion smooth.
  engine::Time::SetFixedDeltaTime(scale * 0.01f);
  // While a ball is left to throw or still on the ramp, normal speed and the default camera are
  // restored every frame, so slow motion can only take hold after that.
  if (GetNumBallsLeft() > 0 || GetBallOnRamp()) {
    targetTimeScale = 1.0f;
    if (CameraLogic* camera = cameraLogic.get()) camera->SetTarget(nullptr);
  }
}

void BallManager::StartSlowMotion() {
  targetTimeScale = 0.15f;
  // Restarting the blend at zero keeps the scale from jumping on the next frame.
  timeScaleTime = 0.0f;
  if (Table* t = table.get()) t->PlaySlowStartSfx();
  stoppedSloMo = false;
}

void BallManager::StopSlowMotion() {
  // Rubber, backboard and the final score can each end slow motion; the first one does, and the
  // end sound plays once.
  if (stoppedSloMo) return;
  targetTimeScale = 1.0f;
  timeScaleTime = 0.0f;
  if (Table* t = table.get()) t->PlaySlowEndSfx();
  stoppedSloMo = true;
}

void BallManager::RegisterScore() {
  // Raised before the count goes up, so a handler reading numBallsRegistered here does not yet see
  // this ball.
  RegisteredScore.Invoke(engine::EventArgs::Empty);
  ++numBallsRegistered;
  if (numBallsRegistered < totalBalls) return;

  // The game is complete: each perfect bonus is judged on its own.
  RunningGame& game = RunningGame::current;
  auto& prefs = platform::Platform::prefs();
  BonusManager* bonus = bonusManager.get();
  CalloutsController* callouts = CalloutsController::Find();
  game.perfectBonus = bonus && bonus->GetBonusCount() >= totalBalls;
  game.perfect50 = bonus && bonus->GetPerfect50Count() >= totalBalls;
  game.perfect100 = bonus && bonus->GetPerfect100Count() >= totalBalls;
  if (game.perfectBonus) {
    // Only ever set to 1 here, so a later game without the bonus leaves the earlier achievement in
    // place.
    prefs.SetInt(prefkeys::kPerfectBonus, 1);
    if (callouts) callouts->ShowPerfectBonus();
  }
  if (game.perfect50) {
    prefs.SetInt(prefkeys::kPerfect50, 1);
    if (callouts) callouts->ShowPerfect50();
  }
  if (game.perfect100) {
    prefs.SetInt(prefkeys::kPerfect100, 1);
    if (callouts) callouts->ShowPerfect100();
  }
  StopSlowMotion();
  // Set before the event, so its handlers already find the game marked as complete.
  game.lastBallRegistered = true;
  LastBallRegistered.Invoke(engine::EventArgs::Empty);
}

int BallManager::GetBonusCount() const {
  const BonusManager* bonus = bonusManager.get();
  return bonus ? bonus->GetBonusCount() : 0;
}

void BallManager::ExitBackend() {
  for (auto& ref : balls) {
    if (Ball* b = ref.get()) engine::Destroy(&b->gameObject());
  }
  for (auto& ref : myShadow) {
    if (Shadow* s = ref.get()) engine::Destroy(&s->gameObject());
  }
  // With both lists empty, the counting and lookup methods report no balls and no shadow.
  balls.clear();
  myShadow.clear();
}

}  // namespace rolvex
