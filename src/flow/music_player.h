#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace rolvex {

// The background music: a quiet loop for the menus and another under play, chosen by the
// application state and silent whenever the sound switch is off. It lives in the start scene, so
// the music carries on across scene loads rather than restarting with each.
class MusicPlayer : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> menuMusic, gameMusic;
  float volume = 0.5f;

  void Awake() override;
  void Update() override;

  // The loop now sounding, or none.
  const engine::AudioClip* playing() const;

 private:
  engine::Ref<engine::AudioSource> source_;
  std::shared_ptr<engine::AudioClip> current_;
};

}  // namespace rolvex
