#include "gameplay/ball.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/time.h"
#include "state/audio_switch.h"
#include "gameplay/ball_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/camera_logic.h"
#include "gameplay/game_audio_assets.h"
#include "gameplay/maths.h"

namespace rolvex {

namespace {
template <class T>
T* ChildPart(engine::Transform& t, const char* path) {
  engine::Transform* child = t.Find(path);
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// Where balls wait out of play.
constexpr glm::vec3 kHiddenPosition{0.0f, -1000.0f, 0.0f};
constexpr float kLaunchHeight = 0.38f;
// A ball in the rack counts as settled once it has stayed this close (m, along the rack) to one
// spot for this long (game seconds) and is slower than this (m/s): one that starts rolling up to
// the next slot is past that speed within a few steps, and leaves the spot soon after.
constexpr float kRackStillDistance = 0.002f;
constexpr float kRackStillSpeed = 0.01f;
constexpr float kRackSettleTime = 0.1f;
}  // namespace

void Ball::Awake() {
  myRigidbody = GetComponent<engine::Rigidbody>();
  myCollider = GetComponent<engine::Collider>();
  myRenderer = ChildPart<engine::MeshRenderer>(transform(), "ball_generic");
  trail = ChildPart<engine::TrailRenderer>(transform(), "TrailRenderer");
  trailFruit = ChildPart<engine::TrailRenderer>(transform(), "TrailRendererFruit");
  ring = ChildPart<engine::MeshRenderer>(transform(), "SaturnRing/saturn_ring");
  fireParticles = ChildPart<engine::ParticleSystem>(transform(), "Fire");
  blueFireParticles = ChildPart<engine::ParticleSystem>(transform(), "BlueFire");
  gameAudioAssets = engine::FindComponent<GameAudioAssets>("GameAudioAssets");
  cameraLogic = engine::FindComponent<CameraLogic>("Main Camera");
  ballManager = engine::FindComponent<BallManager>("BallManager");
  bonusManager = engine::FindComponent<BonusManager>("BonusManager");

  if (auto* t = trail.get()) t->SetEnabled(false);
  if (auto* t = trailFruit.get()) t->SetEnabled(false);
  if (auto* r = ring.get()) r->SetEnabled(false);
  if (auto* f = fireParticles.get()) f->Clear();
  if (auto* f = blueFireParticles.get()) f->Clear();
  mySources[0] = gameObject().AddComponent<engine::AudioSource>();
  mySources[0]->loop = true;
  mySources[1] = gameObject().AddComponent<engine::AudioSource>();
  canBeLaunched = true;
  isActive = false;
  hitBackboard = false;
  float halfExtentX = 0.0f;
  if (auto* sphere = dynamic_cast<engine::SphereCollider*>(myCollider)) {
    halfExtentX = sphere->radius * transform().lossyScale().x;
  }
  circ = 6.2831855f * halfExtentX;
  previousPosition = transform().position();
}

void Ball::Start() {
  if (myRigidbody) myRigidbody->useGravity = true;
  if (myCollider) myCollider->SetTrigger(false);
}

void Ball::Launch(const glm::vec3& ballForce, float startPositionX, Shadow* myShadow, std::int32_t index,
                  BALL_TRAIL showTrail) {
  hitBackboard = false;
  waiting = false;
  ballIndex = index;
  restTime = 0.0f;
  restAnchor = glm::vec3(startPositionX, kLaunchHeight, 0.0f);
  transform().SetPosition({startPositionX, kLaunchHeight, 0.0f});
  previousPosition = transform().position();
  if (myRigidbody) {
    myRigidbody->WakeUp();
    myRigidbody->SetVelocity(glm::vec3(0.0f));
    myRigidbody->SetAngularVelocity(glm::vec3(0.0f));
    myRigidbody->useGravity = true;
  }
  if (myCollider) myCollider->SetTrigger(false);
  ApplyForce(ballForce);
  if (auto* r = myRenderer.get()) r->SetEnabled(true);

  switch (showTrail) {
    case BALL_TRAIL::EXCLUSIVE:
      if (auto* t = trail.get()) t->SetEnabled(true);
      break;
    case BALL_TRAIL::EXCLUSIVE_APPLE:
    case BALL_TRAIL::EXCLUSIVE_MELON:
    case BALL_TRAIL::EXCLUSIVE_ORANGE:
      if (auto* t = trailFruit.get()) {
        t->SetEnabled(true);
        const glm::vec4 tint = showTrail == BALL_TRAIL::EXCLUSIVE_APPLE   ? trailApple
                               : showTrail == BALL_TRAIL::EXCLUSIVE_MELON ? trailWatermelon
                                                                          : trailOrange;
        if (t->material) t->material->SetColor("_Tint", tint);
      }
      break;
    case BALL_TRAIL::NONE: break;
  }

  GameAudioAssets* audio = gameAudioAssets.get();
  const int count = bonusManager ? bonusManager->GetBonusCount() : 0;
  if (count >= 3) {
    if (count > 5) {
      if (auto* f = blueFireParticles.get()) f->Play();
    } else {
      if (auto* f = fireParticles.get()) f->Play();
    }
    if (audio) PlaySfx(audio->fireLaunchClip, 1.0f);
  }
  if (myShadow) myShadow->SetFollowObject(&gameObject());
  isActive = true;
  if (audio) {
    PlaySfx(audio->launchClip, 1.0f);
    PlaySfxLoop(audio->rollClip);
  }
}

void Ball::ApplyForce(const glm::vec3& ballForce) {
  if (myRigidbody) myRigidbody->AddForce(ballForce, engine::Rigidbody::ForceMode::Impulse);
}

void Ball::WaitAt(float startPositionX) {
  waiting = true;
  transform().SetPosition({startPositionX, kLaunchHeight, 0.0f});
  previousPosition = transform().position();
  if (myRigidbody) {
    myRigidbody->useGravity = false;
    myRigidbody->SetVelocity(glm::vec3(0.0f));
    myRigidbody->SetAngularVelocity(glm::vec3(0.0f));
  }
  if (myCollider) myCollider->SetTrigger(true);
  if (auto* r = myRenderer.get()) r->SetEnabled(true);
}

void Ball::ReturnToRack(const glm::vec3& rackPosition) {
  waiting = false;
  rackStillTime = 0.0f;
  transform().SetPosition(rackPosition);
  previousPosition = rackPosition;
  if (myRigidbody) {
    myRigidbody->useGravity = true;
    myRigidbody->SetVelocity(glm::vec3(0.0f));
    myRigidbody->WakeUp();
  }
  if (myCollider) myCollider->SetTrigger(false);
  if (auto* r = myRenderer.get()) r->SetEnabled(true);
}

bool Ball::IsInRack() const {
  return canBeLaunched && !isActive && !waiting && transform().position().y >= kHiddenPosition.y * 0.5f;
}

void Ball::WakeInRack() {
  rackStillTime = 0.0f;
  rackSettled = false;
  if (myRigidbody && myRigidbody->IsSleeping()) myRigidbody->WakeUp();
}

void Ball::SleepInRack() {
  if (myRigidbody && !myRigidbody->IsSleeping()) myRigidbody->Sleep();
}

void Ball::HideBall() {
  hitBackboard = false;
  waiting = false;
  transform().SetPosition(kHiddenPosition);
  previousPosition = kHiddenPosition;
  if (myRigidbody) {
    myRigidbody->useGravity = false;
    myRigidbody->SetVelocity(glm::vec3(0.0f));
    myRigidbody->SetAngularVelocity(glm::vec3(0.0f));
  }
  if (myCollider) myCollider->SetTrigger(true);
  // Out of play it costs the physics nothing until it is launched again.
  if (myRigidbody) myRigidbody->Sleep();
  if (auto* r = myRenderer.get()) r->SetEnabled(false);
  if (auto* f = fireParticles.get()) f->Stop();
  if (auto* f = blueFireParticles.get()) f->Stop();
  // The rolling loop is only looked after while the ball is in flight; left running, a hidden
  // ball would roll on audibly for the rest of the game, and every ball adds one more.
  if (mySources[0] && mySources[0]->isPlaying()) mySources[0]->Stop();
  fadeSfxLoop = false;
}

bool Ball::IsOnRamp() const {
  // A ball still waiting in the rack is never on the ramp, however it came to rest there.
  if (IsInRack()) return false;
  const glm::vec3 p = transform().position();
  // A ball resting on the rack's line at x = -0.3 is not on the ramp, whatever the last bit of the
  // physics' rounding says.
  return p.x > -0.3f + 1e-4f && p.z > -1.8f && p.z < -0.06f;
}

void Ball::DisableActive() {
  isActive = false;
  hitBackboard = false;
}

void Ball::ShowRing() {
  if (auto* r = ring.get()) r->SetEnabled(true);
}

void Ball::HideRing() {
  if (engine::Transform* ringParent = transform().Find("SaturnRing")) ringParent->gameObject().SetActive(false);
}

glm::vec3 Ball::GetPosition() const { return transform().position(); }

void Ball::PlayEnterHoleSfx() {
  if (GameAudioAssets* audio = gameAudioAssets.get()) PlaySfx(audio->holeClip, 1.0f);
}

void Ball::PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float vol) {
  if (AudioSwitch::isAudioEnabled && clip) mySources[1]->PlayOneShot(clip, vol);
}

void Ball::PlaySfxLoop(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!AudioSwitch::isAudioEnabled || mySources[0]->isPlaying()) return;
  mySources[0]->clip = clip;
  mySources[0]->volume = 1.0f;
  mySources[0]->Play();
  fadeSfxLoop = false;
}

void Ball::StopSfxLoop() {
  if (mySources[0]->isPlaying()) fadeSfxLoop = true;
}

float Ball::Speed() const { return myRigidbody ? glm::length(myRigidbody->velocity()) : 0.0f; }

void Ball::FixedUpdate() {
  rackSettled = false;
  if (!myRigidbody) return;
  if (isActive) {
    // A ball in play must not fall asleep where it comes to a stop for a moment on a slope.
    myRigidbody->WakeUp();
    if (restNudgeImpulse > 0.0f) {
      // Measured by how far it got, since a ball caught on an edge may tremble in place.
      const glm::vec3 here = transform().position();
      if (glm::length(here - restAnchor) > 0.01f) {
        restAnchor = here;
        restTime = 0.0f;
      }
      restTime += engine::Time::deltaTime();
      if (restTime > restNudgeAfter) {
        restTime = 0.0f;
        spdlog::debug("Ball {} nudged at ({:.3f}, {:.3f}, {:.3f})", ballIndex, here.x, here.y, here.z);
        const float side = engine::Random::Range(-1.0f, 1.0f);
        myRigidbody->AddForce(restNudgeImpulse * glm::vec3(side, 0.5f, 1.0f), engine::Rigidbody::ForceMode::Impulse);
      }
    }
    if (!hitBackboard && ballManager) {
      myRigidbody->AddForce({ballManager->accelerometerInput * -spinFactor, 0.0f, 0.0f}, engine::Rigidbody::ForceMode::Force);
    }
    return;
  }
  // Out of play (hidden below the table) it rests until the next launch.
  if (transform().position().y < kHiddenPosition.y * 0.5f) {
    if (!myRigidbody->IsSleeping()) myRigidbody->Sleep();
    return;
  }
  if (waiting) {
    if (myRigidbody->velocity() != glm::vec3(0.0f)) myRigidbody->SetVelocity(glm::vec3(0.0f));
    return;
  }
  // A ball asleep in the rack stays as it is until the rack changes or something knocks it.
  if (myRigidbody->IsSleeping()) {
    rackSettled = true;
    return;
  }
  // Balls waiting in the rack can only roll straight toward the player.
  const glm::vec3 v = myRigidbody->velocity();
  const glm::vec3 allowed = v.z >= 0.0f ? glm::vec3(0.0f, 0.0f, v.z) : glm::vec3(0.0f);
  // Only a change is written, so a ball at rest in the rack may sleep.
  if (allowed != v) myRigidbody->SetVelocity(allowed);
  // Settled is judged by how far it got along the rack, not by its speed: a ball starting to roll
  // is slow for its first steps but soon leaves the anchor behind. A ball pressed against the
  // rack's stop may creep sideways for a long time; that does not keep it awake.
  const glm::vec3 here = transform().position();
  if (std::fabs(here.z - rackAnchor.z) > kRackStillDistance) {
    rackAnchor = here;
    rackStillTime = 0.0f;
  } else {
    rackStillTime += engine::Time::deltaTime();
  }
  rackSettled = rackStillTime >= kRackSettleTime && std::fabs(allowed.z) < kRackStillSpeed;
}

void Ball::Update() {
  if (isActive) UpdateRollingSound();
}

void Ball::UpdateRollingSound() {
  engine::AudioSource* loop = mySources[0];
  if (!AudioSwitch::isAudioEnabled) {
    if (loop->isPlaying()) loop->Stop();
    return;
  }
  if (fadeSfxLoop) {
    loop->volume = MathS::Lerp(loop->volume, 0.0f, engine::Time::deltaTime() * 4.0f);
    if (loop->volume < 0.1f) {
      loop->Stop();
      fadeSfxLoop = false;
    }
  }
  loop->pitch = std::min(Speed() * 1.25f, 1.0f);
  GameAudioAssets* audio = gameAudioAssets.get();
  if (!audio) return;
  const glm::vec3 p = transform().position();
  if (p.x > -0.25f) {
    if (p.z < -2.05f) {
      if (hitBackboard) {
        PlaySfxLoop(audio->rollBackboardClip);
      } else {
        StopSfxLoop();
      }
    } else if (p.z < -0.06f) {
      PlaySfxLoop(audio->rollClip);
    } else {
      StopSfxLoop();
    }
  } else {
    StopSfxLoop();
  }
}

void Ball::LateUpdate() {
  const glm::vec3 now = transform().position();
  const bool rollingBack = myRigidbody && myRigidbody->velocity().z > 0.0f;
  if ((isActive || rollingBack) && circ > 0.0f) {
    const glm::vec3 delta = now - previousPosition;
    const glm::vec3 euler(delta.z / circ * 360.0f, 0.0f, -delta.x / circ * 360.0f);
    // Turned in world space, as a ball rolling over the floor would.
    transform().SetRotation(glm::quat(glm::radians(euler)) * transform().rotation());
  }
  previousPosition = now;
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  GameAudioAssets* audio = gameAudioAssets.get();
  BallManager* manager = ballManager.get();
  const float speed = Speed();
  const engine::GameObject& other = *collision.gameObject;
  const bool isLastBall = manager && ballIndex == manager->lastBallIndex;
  if (other.CompareTag("AlleyWall")) {
    if (audio) PlaySfx(audio->alleyBankClip, std::clamp(speed * audio->alleyBankVolumeFactor, 0.0f, 1.0f));
  } else if (other.CompareTag("Rubber")) {
    if (audio) PlaySfx(audio->hitRubberClip, std::clamp(speed * audio->hitRubberVolumeFactor, 0.0f, 1.0f));
    if (isLastBall) manager->StopSlowMotion();
  } else if (other.CompareTag("Backboard")) {
    if (audio) PlaySfx(audio->hitBackingClip, std::clamp(speed * audio->hitBackingVolumeFactor, 0.0f, 1.0f));
    hitBackboard = true;
    if (isLastBall) manager->StopSlowMotion();
  } else if (other.CompareTag("Ball")) {
    if (isActive && audio) PlaySfx(audio->ballClackClip, 1.0f);
  } else if (other.CompareTag("Guard")) {
    if (!hitBackboard && audio) PlaySfx(audio->hitGuardClip, std::clamp(speed * audio->hitGuardVolumeFactor, 0.0f, 1.0f));
  }
}

void Ball::OnCollisionExit(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Rolvex")) return;
  BallManager* manager = ballManager.get();
  if (!manager || !myRigidbody || myRigidbody->velocity().y <= 0.0f) return;
  if (ballIndex != manager->lastBallIndex) return;
  manager->StartSlowMotion();
  if (CameraLogic* camera = cameraLogic.get()) camera->SetTarget(&transform());
}

void Shadow::Awake() { myRotation = transform().rotation(); }

void Shadow::SetFollowObject(engine::GameObject* followObject) { follow = followObject; }

void Shadow::LateUpdate() {
  engine::GameObject* target = follow.get();
  if (!target) return;
  transform().SetPosition(target->transform().position() + myOffset);
  transform().SetRotation(myRotation);
}

}  // namespace rolvex
