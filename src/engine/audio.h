#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

// A sound clip, known by its resource path; the audio backend owns the samples.
class AudioClip {
 public:
  std::string path;
  float length = 0.0f;  // seconds, when known
  static std::vector<std::string> Extensions() { return {".wav", ".ogg"}; }
  static std::shared_ptr<AudioClip> FromBytes(std::string bytes, const std::string& path);
  // A clip that reads its file when a backend first asks for its bytes: the resources load sounds so,
  // since most of a scene's sounds play a while after it loads (a start reads no music before its first
  // frame) and some never do.
  static std::shared_ptr<AudioClip> ReadWhenUsed(const std::string& path);
  // The file's bytes; read from the file again when a backend let them go.
  const std::string& bytes() const;
  // A backend that holds the sound its own way (a device's buffer) or needs no samples (a recorder)
  // lets the file's bytes go, so a sound is not in memory twice for as long as its scene lives.
  void ReleaseBytes() const;

 private:
  mutable std::string bytes_;
  mutable bool released_ = false;
};

class AudioSource;

// Where sound goes: a device (OpenAL) or, headless, a recorder.
class AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    bool oneShot;
  };
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop, bool oneShot) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  virtual void SetPaused(bool paused) = 0;
  // Once per frame, after the frame's work: a device backend takes over the volume and pitch the
  // game set on playing sources since the last frame, and advances its output by the frame time.
  virtual void Update(float frameSeconds) {}
  // The source is being destroyed; nothing may refer to it afterwards.
  virtual void Forget(const AudioSource& source) {}
};

// Records what would play; used when no sound device is wanted. Keeps the most recent plays only,
// so a long headless run does not grow without bound.
class RecordingAudioBackend final : public AudioBackend {
 public:
  static constexpr std::size_t kCapacity = 4096;

  void Play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop, bool oneShot) override;
  void Stop(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void SetPaused(bool paused) override { paused_ = paused; }
  void Forget(const AudioSource& source) override;
  bool paused() const { return paused_; }
  const std::vector<Played>& played() const { return played_; }
  std::size_t totalPlayed() const { return total_; }
  void Clear() { played_.clear(); }

 private:
  std::vector<Played> played_;
  std::size_t total_ = 0;
  std::vector<const AudioSource*> looping_;
  bool paused_ = false;
};

// A sound emitter on an object.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;

  void Play();
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  void OnDestroy() override { Stop(); }
};

// The global audio switch that full-screen ads use to silence the game while they show.
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static AudioBackend& backend();
  // Installs the backend for the running process (the recorder until one is set).
  static void SetBackend(std::shared_ptr<AudioBackend> backend);
};

}  // namespace engine
