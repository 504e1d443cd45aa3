#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/rendering.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

namespace rolvex {

class BallManager;
class BonusManager;
class CameraLogic;
class GameAudioAssets;
class Shadow;

// Trail kinds of the ball designs.
enum class BALL_TRAIL { NONE = 0, EXCLUSIVE = 1, EXCLUSIVE_APPLE = 2, EXCLUSIVE_MELON = 3, EXCLUSIVE_ORANGE = 4 };

// One physical ball: launched up the alley, counted by a hole or given back to the pool.
class Ball : public engine::Component {
 public:
  // Set with the template.
  float spinFactor = 1.0f;
  glm::vec4 trailApple{1.0f}, trailOrange{1.0f}, trailWatermelon{1.0f};
  // A ball in play that has stood still this long (game seconds) where no hole took it is nudged
  // with this impulse, as a player would knock on the cabinet. 0 switches it off.
  float restNudgeAfter = 1.0f;
  float restNudgeImpulse = 0.0f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  void Launch(const glm::vec3& ballForce, float startPositionX, Shadow* myShadow, std::int32_t index,
              BALL_TRAIL showTrail);
  void ApplyForce(const glm::vec3& ballForce);
  void HideBall();
  // Shows the ball still at the foot of the lane on the launch line x, where it waits for the swipe.
  // It touches nothing while it waits, so a ball rolling back down the lane passes it.
  void WaitAt(float startPositionX);
  // Puts the ball back among the waiting ones in the rack.
  void ReturnToRack(const glm::vec3& rackPosition);
  // Among the balls still to play that wait beside the alley (not on the launch line, not hidden).
  bool IsInRack() const;
  // In the rack and at rest (or asleep) as of its latest fixed step.
  bool IsSettledInRack() const { return rackSettled; }
  // The rack sleeps as a whole once every ball in it has settled, and wakes as a whole when a
  // ball leaves it or comes back, so the others roll up into the gap or make room.
  void SleepInRack();
  void WakeInRack();
  bool IsWaiting() const { return waiting; }
  bool IsOnRamp() const;
  bool CanBeLaunched() const { return canBeLaunched; }
  void DisableLaunch() { canBeLaunched = false; }
  bool IsActive() const { return isActive; }
  void DisableActive();
  void ShowRing();
  void HideRing();
  engine::Transform& GetTransform() { return transform(); }
  glm::vec3 GetPosition() const;
  void PlayEnterHoleSfx();
  void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float vol);
  void PlaySfxLoop(const std::shared_ptr<engine::AudioClip>& clip);
  void StopSfxLoop();

  bool hitBackboardFlag() const { return hitBackboard; }
  std::int32_t index() const { return ballIndex; }
  engine::Rigidbody* body() const { return myRigidbody; }
  engine::AudioSource* loopSource() const { return mySources[0]; }
  engine::ParticleSystem* fire() const { return fireParticles.get(); }
  engine::ParticleSystem* blueFire() const { return blueFireParticles.get(); }
  engine::TrailRenderer* plainTrail() const { return trail.get(); }
  engine::TrailRenderer* fruitTrail() const { return trailFruit.get(); }
  engine::MeshRenderer* ringRenderer() const { return ring.get(); }
  engine::MeshRenderer* ballRenderer() const { return myRenderer.get(); }

 private:
  void UpdateRollingSound();
  float Speed() const;

  bool canBeLaunched = true;
  bool isActive = false;
  bool hitBackboard = false;
  bool waiting = false;
  std::int32_t ballIndex = -1;
  float circ = 0.0f;
  glm::vec3 previousPosition{0.0f};
  bool fadeSfxLoop = false;
  float restTime = 0.0f;
  glm::vec3 restAnchor{0.0f};
  // At rest in the rack: where, for how long, and whether that counts as settled.
  glm::vec3 rackAnchor{0.0f};
  float rackStillTime = 0.0f;
  bool rackSettled = false;

  engine::Rigidbody* myRigidbody = nullptr;
  engine::Collider* myCollider = nullptr;
  engine::Ref<engine::MeshRenderer> myRenderer, ring;
  engine::Ref<engine::TrailRenderer> trail, trailFruit;
  engine::Ref<engine::ParticleSystem> fireParticles, blueFireParticles;
  engine::AudioSource* mySources[2] = {nullptr, nullptr};
  engine::Ref<GameAudioAssets> gameAudioAssets;
  engine::Ref<CameraLogic> cameraLogic;
  engine::Ref<BallManager> ballManager;
  engine::Ref<BonusManager> bonusManager;
};

// A blob shadow that follows a ball in flight.
class Shadow : public engine::Component {
 public:
  glm::vec3 myOffset{0.0f, 0.001f, 0.0f};

  void Awake() override;
  void LateUpdate() override;
  void SetFollowObject(engine::GameObject* follow);
  engine::Transform& GetTransform() { return transform(); }
  engine::GameObject* followObject() const { return follow.get(); }

 private:
  engine::Ref<engine::GameObject> follow;
  glm::quat myRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace rolvex
