#include "engine/audio.h"

#include <algorithm>
#include <optional>

#include "engine/engine.h"
#include "engine/resources.h"

namespace engine {

namespace {
// Never destroyed, so a source torn down late in the process can still reach it; the program
// replaces the backend with SetBackend(nullptr) when it wants a device closed.
std::shared_ptr<AudioBackend>& Backend() {
  static auto* backend = new std::shared_ptr<AudioBackend>(std::make_shared<RecordingAudioBackend>());
  return *backend;
}
bool& Paused() {
  static bool paused = false;
  return paused;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string bytes, const std::string& path) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->bytes_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::ReadWhenUsed(const std::string& path) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->released_ = true;
  return clip;
}

const std::string& AudioClip::bytes() const {
  if (released_) {
    released_ = false;
    auto file = Engine::Get().resources().Resolve(path, Extensions());
    if (auto read = file ? ResourceManager::ReadFile(*file) : std::nullopt) bytes_ = std::move(*read);
  }
  return bytes_;
}

void AudioClip::ReleaseBytes() const {
  if (bytes_.empty()) return;
  // Swapped, not assigned: assigning an empty string keeps the old buffer's capacity.
  std::string().swap(bytes_);
  released_ = true;
}

void RecordingAudioBackend::Play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
                                 bool oneShot) {
  clip.ReleaseBytes();
  if (played_.size() >= kCapacity) played_.erase(played_.begin(), played_.begin() + kCapacity / 2);
  played_.push_back({clip.path, volume, pitch, loop, oneShot});
  ++total_;
  if (loop && std::find(looping_.begin(), looping_.end(), &source) == looping_.end()) looping_.push_back(&source);
}

void RecordingAudioBackend::Stop(AudioSource& source) { Forget(source); }

void RecordingAudioBackend::Forget(const AudioSource& source) {
  looping_.erase(std::remove(looping_.begin(), looping_.end(), &source), looping_.end());
}

bool RecordingAudioBackend::IsPlaying(const AudioSource& source) const {
  return std::find(looping_.begin(), looping_.end(), &source) != looping_.end();
}

// A source that never woke up is destroyed without OnDestroy; the backend must still let go of it.
AudioSource::~AudioSource() { AudioListener::backend().Forget(*this); }

void AudioSource::Play() {
  if (clip) AudioListener::backend().Play(*this, *clip, volume, pitch, loop, false);
}
void AudioSource::Stop() { AudioListener::backend().Stop(*this); }
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (oneShot) AudioListener::backend().Play(*this, *oneShot, volume * volumeScale, pitch, false, true);
}
bool AudioSource::isPlaying() const { return AudioListener::backend().IsPlaying(*this); }

bool AudioListener::pause() { return Paused(); }
void AudioListener::SetPause(bool paused) {
  Paused() = paused;
  Backend()->SetPaused(paused);
}
AudioBackend& AudioListener::backend() { return *Backend(); }
void AudioListener::SetBackend(std::shared_ptr<AudioBackend> backend) {
  Backend() = backend ? std::move(backend) : std::make_shared<RecordingAudioBackend>();
  Backend()->SetPaused(Paused());
}

}  // namespace engine
