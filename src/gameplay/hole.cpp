/*
 * Turns a ball entering a hole's trigger volume into score, sound, particles and events.
 * OnTriggerEnter filters the contact, then either gives the ball back at once or hands it to
 * Count. Count updates the bonus, score and ball managers in a fixed order, raises the two
 * counting events and starts SinkBall to take the ball away. The managers are looked up once in
 * Awake and kept as Refs that are tested at each use.
 */
#include "gameplay/hole.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "gameplay/ball.h"
#include "gameplay/ball_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/camera_logic.h"
#include "gameplay/maths.h"
#include "gameplay/score_manager.h"
#include "gameplay/table.h"

namespace rolvex {

namespace {
engine::ParticleSystem* ChildParticles(engine::Transform& t, const char* name) {
  engine::Transform* child = t.Find(name);
  return child ? child->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void Hole::Awake() {
  myParticleEmitter = ChildParticles(transform(), "HoopParticles_RXAE");
  myStarEmitter = ChildParticles(transform(), "StarParticles");
  table = engine::FindComponent<Table>("Table");
  ballManager = engine::FindComponent<BallManager>("BallManager");
  scoreManager = engine::FindComponent<ScoreManager>("GameEngine");
  bonusManager = engine::FindComponent<BonusManager>("BonusManager");
  cameraLogic = engine::FindComponent<CameraLogic>("Main Camera");
}

void Hole::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (!object.CompareTag("Ball")) return;
  Ball* ball = object.GetComponent<Ball>();
  if (!ball || !ball->IsActive()) return;
  if (points <= -2) {
    spdlog::debug("{} gives ball {} back", gameObject().name(), ball->index());
    ball->HideBall();
    ball->DisableActive();
    Returned.Invoke();
    return;
  }
  // An ordinary counted ball stays active until SinkBall's 0.1 seconds are over, so a second
  // trigger can still arrive with it. Count has called DisableLaunch by then, and this test keeps
  // the ball from scoring twice.
  if (!ball->CanBeLaunched()) return;
  Count(*ball);
}

void Hole::Count(Ball& ball) {
  spdlog::debug("{} ({} points) counts ball {} at x {:.3f}", gameObject().name(), points, ball.index(), ball.GetPosition().x);
  BonusManager* bonus = bonusManager.get();
  BallManager* balls = ballManager.get();
  const bool extraBall = bonus && bonus->IsBallBonus(index);
  if (extraBall) {
    if (balls) {
      balls->StopSlowMotion();
      balls->AddTotalBalls();
    }
    if (CameraLogic* camera = cameraLogic.get()) camera->SetTarget(nullptr);
    ball.HideBall();
    ball.DisableActive();
  } else {
    ball.DisableLaunch();
  }
  // Asked for an extra ball too, since the answer also decides the effects further down.
  const bool bonusHit = bonus && bonus->BonusEarned(index);
  ball.PlayEnterHoleSfx();
  if (ScoreManager* score = scoreManager.get()) score->AddScore(points);
  if (bonus && points == 50) bonus->Register50();
  if (bonus && points == 100) bonus->Register100();
  BallCounted.Invoke(points);
  // Listeners get different numbers: with a multiplier of 2, a 50 hole sends 50 through
  // BallCounted and 100 through Counted.
  Counted.Invoke(points * ScoreManager::GetMultiplier());
  if (balls) balls->RegisterScore();

  float burst = 0.0f;
  if (!extraBall && !bonusHit) {
    if (Table* t = table.get()) t->PlayScoreSfx(points);
    switch (points) {
      case 30: burst = 0.0625f; break;
      case 40: burst = 0.125f; break;
      case 50: burst = 0.25f; break;
      case 100: burst = 0.5f; break;
      default: burst = 0.0f; break;
    }
  } else {
    if (CameraLogic* camera = cameraLogic.get()) camera->Shake();
    burst = 1.0f;
  }
  Burst(myStarEmitter.get(), burst);
  if (extraBall || bonusHit) {
    Burst(myParticleEmitter.get(), burst);
    Table* t = table.get();
    if (bonus && t && bonus->IsOnFire()) {
      t->EmitParticles(burst);
      t->StartFire();
    }
    if (bonus && t && bonus->IsBurningUp()) {
      t->EmitParticles(burst);
      t->StartBurningUp();
      t->PlayExplosion();
    }
  }
  StartRoutine(SinkBall(engine::Ref<Ball>(&ball)));
}

void Hole::Burst(engine::ParticleSystem* emitter, float factor) {
  // The factor scales the emitter's own rate: 0.25 at a rate of 40 emits 10 particles at once.
  if (emitter) emitter->Emit(MathS::RoundToEven(factor * emitter->rateOverTime));
}

// Takes a Ref by value because the ball may be destroyed during the wait; get() then yields null
// and nothing is hidden.
engine::Routine Hole::SinkBall(engine::Ref<Ball> ball) {
  co_await engine::WaitForSeconds(waitDelay);
  if (Ball* b = ball.get()) {
    b->HideBall();
    b->DisableActive();
  }
}

}  // namespace rolvex
