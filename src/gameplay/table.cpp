/*
 * Gives the alley its sound and effects. Awake creates four audio sources, finds the assets and
 * particle systems, and moves some effects under the camera; Start plays the opening sounds, and
 * Update keeps the fire loop going during a fire bonus. The remaining methods are cues for other
 * code to call. They check for missing objects and do nothing without them, but the audio sources
 * exist only after Awake. One-shot sounds pass through OneShot, which obeys the audio switch.
 */
#include "gameplay/table.h"

#include "engine/game_object.h"
#include "state/audio_switch.h"
#include "state/game_state_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/game_audio_assets.h"
#include "gameplay/maths.h"

namespace rolvex {

namespace {
engine::ParticleSystem* ParticlesOn(engine::GameObject* object) {
  return object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

// Moves an effect under the camera, so it is seen from the player's point of view.
void PlaceUnderCamera(engine::GameObject* effect, const glm::vec3& localPosition, const glm::vec3& localEuler) {
  engine::GameObject* camera = engine::GameObject::Find("Main Camera");
  if (!effect || !camera) return;
  // Parented before the pose is set, because the angles and position are meant relative to the
  // camera.
  effect->transform().SetParent(&camera->transform(), false);
  effect->transform().SetLocalEulerAngles(localEuler);
  effect->transform().SetLocalPosition(localPosition);
}
}  // namespace

void Table::Awake() {
  for (auto& s : myAudioSource) s = gameObject().AddComponent<engine::AudioSource>();
  if (auto* o = engine::GameObject::Find("GameAudioAssets")) gameAudioAssets = o->GetComponent<GameAudioAssets>();
  if (auto* o = engine::GameObject::Find("BonusManager")) bonusManager = o->GetComponent<BonusManager>();

  // Looked up while they are still the table's children; PlaceUnderCamera below moves them out,
  // and a later search under the table would miss them.
  engine::Transform* t1 = transform().Find("TableParticle_RXAE1");
  engine::Transform* t2 = transform().Find("TableParticle_RXAE2");
  emitterObject1 = t1 ? &t1->gameObject() : nullptr;
  emitterObject2 = t2 ? &t2->gameObject() : nullptr;
  myParticleEmitter1 = ParticlesOn(emitterObject1.get());
  myParticleEmitter2 = ParticlesOn(emitterObject2.get());
  fireEmitterTrough = ParticlesOn(engine::GameObject::Find("particle_onfire_trough"));
  burningUpEmitterTrough = ParticlesOn(engine::GameObject::Find("particle_burningup_trough"));
  explosionObjectLeft = engine::GameObject::Find("particle_burningup_explosion_left");
  explosionObjectRight = engine::GameObject::Find("particle_burningup_explosion_right");
  fireExplosionLeft = ParticlesOn(explosionObjectLeft.get());
  fireExplosionRight = ParticlesOn(explosionObjectRight.get());

  PlaceUnderCamera(emitterObject1.get(), tableEmitterPos1, tableEmitterRot1);
  PlaceUnderCamera(emitterObject2.get(), tableEmitterPos2, tableEmitterRot2);
  PlaceUnderCamera(explosionObjectLeft.get(), fireExplosionLeftPos, glm::vec3(0.0f));
  PlaceUnderCamera(explosionObjectRight.get(), fireExplosionRightPos, glm::vec3(0.0f));
}

void Table::Start() {
  // The switch is read here once; with audio off the routine is not started later.
  if (AudioSwitch::isAudioEnabled) StartRoutine(PlayBeginSounds());
}

// Plays the begin clip after 0.1 s and the start clip at about 0.5 s. The assets are looked up
// again after each wait, since they may have gone in the meantime.
engine::Routine Table::PlayBeginSounds() {
  co_await engine::WaitForSeconds(0.1f);
  if (GameAudioAssets* audio = gameAudioAssets.get()) {
    myAudioSource[0]->clip = audio->gameBeginClip;
    myAudioSource[0]->Play();
  }
  co_await engine::WaitForSeconds(0.4f);
  if (GameAudioAssets* audio = gameAudioAssets.get()) OneShot(1, audio->gameStartClip);
}

void Table::Update() {
  if (GameStateManager::GetGameState() != GAME_STATE::GAME) return;
  // Checked each frame of play, so switching audio off mid-game silences the begin clip and the
  // fire loop.
  if (!AudioSwitch::isAudioEnabled) {
    StopSfx();
    return;
  }
  BonusManager* bonus = bonusManager.get();
  GameAudioAssets* audio = gameAudioAssets.get();
  // The isPlaying test keeps the loop from restarting each frame. This code only starts it: the
  // loop runs on after the bonus until StopSfx or someone using source(3) stops it.
  if (bonus && audio && (bonus->IsOnFire() || bonus->IsBurningUp()) && !myAudioSource[3]->isPlaying()) {
    myAudioSource[3]->clip = audio->fireLoopClip;
    myAudioSource[3]->loop = true;
    myAudioSource[3]->Play();
  }
}

// Plays over whatever the source is already sounding, so quick scores do not cut each other off. A
// missing clip is silently skipped.
void Table::OneShot(int source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (AudioSwitch::isAudioEnabled && clip) myAudioSource[source]->PlayOneShot(clip);
}

// Expects a hole's plain value; a figure outside these six, such as 80, makes no sound.
void Table::PlayScoreSfx(int points) {
  GameAudioAssets* a = gameAudioAssets.get();
  if (!a) return;
  switch (points) {
    case 10: OneShot(1, a->score10Clip); break;
    case 20: OneShot(1, a->score20Clip); break;
    case 30: OneShot(1, a->score30Clip); break;
    case 40: OneShot(1, a->score40Clip); break;
    case 50: OneShot(1, a->score50Clip); break;
    case 100: OneShot(1, a->score100Clip); break;
    default: break;
  }
}

// Two sources at once: the long bonus sound on 1 and the explosion on 2. The other two bonus cues
// differ only in the long clip.
void Table::PlayBonusBallSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) {
    OneShot(1, a->bonusLong1Clip);
    OneShot(2, a->bonusExplosionClip);
  }
}

void Table::PlayBonusMultiplierSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) {
    OneShot(1, a->bonusLong2Clip);
    OneShot(2, a->bonusExplosionClip);
  }
}

void Table::PlayBonusTicketSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) {
    OneShot(1, a->bonusLong3Clip);
    OneShot(2, a->bonusExplosionClip);
  }
}

void Table::PlayGameEndSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) OneShot(1, a->gameEndClip);
}
void Table::PlayPerfectTune() {
  if (GameAudioAssets* a = gameAudioAssets.get()) OneShot(1, a->perfectGameTune);
}
void Table::PlayCheerSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) OneShot(2, a->gameCheer);
}
void Table::PlaySlowStartSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) OneShot(2, a->slowStartClip);
}
void Table::PlaySlowEndSfx() {
  if (GameAudioAssets* a = gameAudioAssets.get()) OneShot(2, a->slowEndClip);
}

// Stops the two sources that play an assigned clip, 0 and 3. One-shots on 1 and 2 are left to ring
// out.
void Table::StopSfx() {
  if (myAudioSource[0]->isPlaying()) myAudioSource[0]->Stop();
  if (myAudioSource[3]->isPlaying()) myAudioSource[3]->Stop();
}

void Table::EmitParticles(float emitFactor) {
  for (auto* emitter : {myParticleEmitter1.get(), myParticleEmitter2.get()}) {
    // The burst scales each emitter's own rate: a rate of 20 with a factor of 0.5 emits 10
    // particles. The product is rounded because Emit is given a whole count.
    if (emitter) emitter->Emit(MathS::RoundToEven(emitter->rateOverTime * emitFactor));
  }
}

// Starting one trough effect stops the other, so the two do not burn together. The sound is not
// started here: Update picks it up from the bonus state.
void Table::StartFire() {
  if (auto* fire = fireEmitterTrough.get()) fire->Play();
  if (auto* burning = burningUpEmitterTrough.get()) burning->Stop();
}

void Table::StartBurningUp() {
  if (auto* fire = fireEmitterTrough.get()) fire->Stop();
  if (auto* burning = burningUpEmitterTrough.get()) burning->Play();
}

void Table::PlayExplosion() {
  if (auto* left = fireExplosionLeft.get()) left->Play();
  if (auto* right = fireExplosionRight.get()) right->Play();
  if (GameAudioAssets* a = gameAudioAssets.get()) OneShot(2, a->fireFoomClip);
}

// These four objects may hang under the camera instead of the table, so they are destroyed by name
// here. Resetting each Ref makes a second call find nothing to destroy. The trough effects were
// not moved and are left alone.
void Table::ExitBackend() {
  for (auto* ref : {&emitterObject1, &emitterObject2, &explosionObjectLeft, &explosionObjectRight}) {
    if (engine::GameObject* o = ref->get()) engine::Destroy(o);
    ref->reset();
  }
}

}  // namespace rolvex
