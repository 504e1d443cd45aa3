#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "engine/audio.h"

namespace engine {

// Plays the game's sounds through OpenAL Soft. Each clip is decoded once into an AL buffer; each
// AudioSource gets its own AL source for its assigned clip, and one-shots share a small pool so
// that they can overlap. Either on an output device or, for rendering to a file, on a loopback
// device that mixes into memory on every Update.
class OpenALAudioBackend final : public AudioBackend {
 public:
  static constexpr std::size_t kOneShotVoices = 16;
  static constexpr int kLoopbackRate = 44100;
  // Receives each frame's mix: mono 16-bit samples.
  using SampleSink = std::function<void(const std::int16_t* samples, std::size_t count)>;

  // The named output device, or the system's default when the name is empty; null if none opens.
  static std::unique_ptr<OpenALAudioBackend> OpenDevice(const std::string& deviceName = "");
  // A loopback device (ALC_SOFT_loopback) whose mix goes to `sink`; null without the extension.
  static std::unique_ptr<OpenALAudioBackend> OpenLoopback(SampleSink sink, int sampleRate = kLoopbackRate);

  ~OpenALAudioBackend() override;
  OpenALAudioBackend(const OpenALAudioBackend&) = delete;
  OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

  void Play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop, bool oneShot) override;
  void Stop(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void SetPaused(bool paused) override;
  void Update(float frameSeconds) override;
  void Forget(const AudioSource& source) override;

  // For checks: one-shots still sounding, clips decoded so far (a clip that failed counts too).
  std::size_t oneShotsPlaying() const;
  std::size_t cachedClips() const { return buffers_.size(); }
  int sampleRate() const { return sampleRate_; }

 private:
  struct Voice {
    unsigned source = 0;
    bool held = false;           // set up while the global pause holds; starts when it lifts
    std::uint64_t startedAt = 0;  // play order, to give the oldest one-shot up when all are busy
  };

  OpenALAudioBackend(ALCdevice* device, ALCcontext* context, SampleSink sink, int sampleRate);
  void MakeCurrent() const;
  unsigned BufferFor(const AudioClip& clip);
  Voice& FreeOneShot();
  void Start(Voice& voice);
  bool Sounding(const Voice& voice) const;

  ALCdevice* device_;
  ALCcontext* context_;
  SampleSink sink_;
  int sampleRate_;
  double pendingSamples_ = 0.0;
  float duck_ = 1.0f;  // gain of the looping sounds under the one-shots, eased frame by frame
  std::vector<float> mixFloat_;
  std::vector<std::int16_t> mix_;
  std::unordered_map<std::string, unsigned> buffers_;  // by clip path; 0 for a clip that cannot play
  std::unordered_map<const AudioSource*, Voice> assigned_;
  std::vector<Voice> oneShots_;
  std::vector<unsigned> pausedByUs_;
  std::uint64_t playCount_ = 0;
  bool paused_ = false;
};

// The backend for playing to the speakers: OpenAL on the default device, or the recorder with a
// warning when no device opens, so the game runs on silently.
std::shared_ptr<AudioBackend> CreateSpeakerAudioBackend(const std::string& deviceName = "");

}  // namespace engine
