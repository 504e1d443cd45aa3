#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/component.h"

namespace rolvex {

// The sound clips and loudness factors the table and the balls play; set with the scene.
class GameAudioAssets : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  Clip gameBeginClip, gameStartClip, gameEndClip, perfectGameTune, gameCheer;
  Clip score10Clip, score20Clip, score30Clip, score40Clip, score50Clip, score100Clip;
  Clip bonusLong1Clip, bonusLong2Clip, bonusLong3Clip, bonusExplosionClip;
  Clip slowStartClip, slowEndClip, fireLoopClip, fireFoomClip;
  Clip launchClip, fireLaunchClip, rollClip, rollBackboardClip, holeClip, ballClackClip;
  Clip alleyBankClip, hitRubberClip, hitBackingClip, hitGuardClip;
  float alleyBankVolumeFactor = 0.5f;
  float hitRubberVolumeFactor = 0.5f;
  float hitBackingVolumeFactor = 0.5f;
  float hitGuardVolumeFactor = 0.5f;
};

}  // namespace rolvex
