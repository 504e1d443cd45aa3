/*
 * Declares the component that owns the alley's four audio sources and refers to its particle
 * effects. Other code triggers the cues, while the begin sounds and the fire loop run by
 * themselves from Start and Update. Awake must have run before a cue that plays sound.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/rendering.h"
#include "engine/routine.h"

namespace rolvex {

class GameAudioAssets;
class BonusManager;

// The alley's sound sources, effects and the sounds of scoring, bonuses, slow motion and game end.
class Table : public engine::Component {
 public:
  // Positions and angles relative to the camera. Awake reads them once, so they must be set before
  // it; later changes move nothing.
  glm::vec3 tableEmitterPos1{0.0f}, tableEmitterRot1{0.0f}, tableEmitterPos2{0.0f}, tableEmitterRot2{0.0f};
  glm::vec3 fireExplosionLeftPos{0.0f}, fireExplosionRightPos{0.0f};

  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayScoreSfx(int points);
  void PlayBonusBallSfx();
  void PlayBonusMultiplierSfx();
  void PlayBonusTicketSfx();
  void PlayGameEndSfx();
  void PlayPerfectTune();
  void PlayCheerSfx();
  void PlaySlowStartSfx();
  void PlaySlowEndSfx();
  void StopSfx();
  void EmitParticles(float emitFactor);
  void StartFire();
  void StartBurningUp();
  void PlayExplosion();
  void ExitBackend();

  // Valid for i from 0 to 3, and null until Awake has run.
  engine::AudioSource* source(int i) const { return myAudioSource[i]; }
  engine::ParticleSystem* emitter1() const { return myParticleEmitter1.get(); }
  engine::ParticleSystem* emitter2() const { return myParticleEmitter2.get(); }
  engine::ParticleSystem* troughFire() const { return fireEmitterTrough.get(); }
  engine::ParticleSystem* troughBurningUp() const { return burningUpEmitterTrough.get(); }

 private:
  engine::Routine PlayBeginSounds();
  void OneShot(int source, const std::shared_ptr<engine::AudioClip>& clip);

  // By use: 0 the begin clip, 1 scores and main cues, 2 sounds layered over them, 3 the fire loop.
  engine::AudioSource* myAudioSource[4] = {nullptr, nullptr, nullptr, nullptr};
  engine::Ref<engine::ParticleSystem> myParticleEmitter1, myParticleEmitter2;
  engine::Ref<engine::ParticleSystem> fireEmitterTrough, burningUpEmitterTrough;
  engine::Ref<engine::ParticleSystem> fireExplosionLeft, fireExplosionRight;
  // Kept beside the particle Refs because ExitBackend destroys the whole objects, not just their
  // particle systems.
  engine::Ref<engine::GameObject> emitterObject1, emitterObject2, explosionObjectLeft, explosionObjectRight;
  engine::Ref<GameAudioAssets> gameAudioAssets;
  engine::Ref<BonusManager> bonusManager;
};

}  // namespace rolvex
