#include "engine/backends/openal/openal_audio_backend.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include "engine/wav_file.h"

namespace engine {

namespace {

ALenum FormatOf(const PcmSound& pcm) {
  if (pcm.channels == 1) return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// The mix runs well below full scale (the loops also duck under the one-shots, below), and
// OpenAL's limiter catches the rare moment when a jingle, an explosion and the ball's sounds all
// peak together, so that they never clip.
constexpr float kMasterGain = 0.45f;

// Loops give way to one-shots: while a one-shot sounds, every looping sound (rolling balls, the
// fire, the music) eases down to this gain, quickly, and comes back slowly once they have ended,
// so a jingle stands clear of the bed instead of piling onto it.
constexpr float kDuckedGain = 0.55f;
constexpr float kDuckAttackSeconds = 0.04f;
constexpr float kDuckReleaseSeconds = 0.35f;

ALCcontext* CreateContext(ALCdevice* device, std::vector<ALCint> attributes) {
  attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context) return nullptr;
  alcMakeContextCurrent(context);
  // The game's sounds are not placed in space: every source plays at the listener, unattenuated.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, kMasterGain);
  return context;
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenDevice(const std::string& deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) return nullptr;
  ALCcontext* context = CreateContext(device, {});
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  spdlog::info("Sound plays on {} at {} Hz", alcGetString(device, ALC_DEVICE_SPECIFIER), frequency);
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, nullptr, frequency));
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(SampleSink sink, int sampleRate) {
  if (!sink || sampleRate <= 0 || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!open || !supported) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  // Mixed as float and converted here: OpenAL dithers its own 16-bit output, which would leave a
  // faint hiss in what should be silence.
  if (!supported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return nullptr;
  }
  ALCcontext* context = CreateContext(device, {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                               ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate});
  if (!context) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, std::move(sink), sampleRate));
}

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context, SampleSink sink, int sampleRate)
    : device_(device), context_(context), sink_(std::move(sink)), sampleRate_(sampleRate) {
  oneShots_.resize(kOneShotVoices);
}

OpenALAudioBackend::~OpenALAudioBackend() {
  MakeCurrent();
  auto release = [](Voice& v) {
    if (v.source) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
  };
  for (auto& [owner, voice] : assigned_) release(voice);
  for (auto& voice : oneShots_) release(voice);
  for (auto& [path, buffer] : buffers_)
    if (buffer) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALAudioBackend::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

unsigned OpenALAudioBackend::BufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.path); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  std::string why;
  if (clip.bytes().empty()) {
    spdlog::warn("Sound clip {} has no sound data; it plays nothing", clip.path);
  } else if (auto pcm = DecodeWav(clip.bytes(), &why); !pcm) {
    spdlog::warn("Sound clip {} cannot be read ({}); it plays nothing", clip.path, why);
  } else if (pcm->frameCount() == 0) {
    spdlog::warn("Sound clip {} is empty; it plays nothing", clip.path);
  } else {
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(*pcm), pcm->samples.data(), static_cast<ALsizei>(pcm->samples.size()),
                 pcm->sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      spdlog::warn("Sound clip {} was refused by the sound device (AL error {:#x})", clip.path, error);
      if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
  }
  // The device holds the samples now.
  if (buffer) clip.ReleaseBytes();
  // A clip that failed is remembered too, so it is reported once, not on every play.
  buffers_[clip.path] = buffer;
  return buffer;
}

bool OpenALAudioBackend::Sounding(const Voice& voice) const {
  if (!voice.source) return false;
  if (voice.held) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

OpenALAudioBackend::Voice& OpenALAudioBackend::FreeOneShot() {
  Voice* oldest = &oneShots_.front();
  for (Voice& v : oneShots_) {
    if (!Sounding(v)) return v;
    if (v.startedAt < oldest->startedAt) oldest = &v;
  }
  // Every voice is busy: the sound that has played longest gives way to the new one.
  alSourceStop(oldest->source);
  oldest->held = false;
  return *oldest;
}

void OpenALAudioBackend::Start(Voice& voice) {
  voice.startedAt = ++playCount_;
  if (paused_) {
    voice.held = true;
  } else {
    voice.held = false;
    alSourcePlay(voice.source);
  }
}

void OpenALAudioBackend::Play(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
                              bool oneShot) {
  MakeCurrent();
  const ALuint buffer = BufferFor(clip);
  if (!buffer) return;
  Voice& voice = oneShot ? FreeOneShot() : assigned_[&source];
  if (!voice.source) {
    alGenSources(1, &voice.source);
    alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  alSourceStop(voice.source);
  pausedByUs_.erase(std::remove(pausedByUs_.begin(), pausedByUs_.end(), voice.source), pausedByUs_.end());
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice.source, AL_LOOPING, loop && !oneShot ? AL_TRUE : AL_FALSE);
  alSourcef(voice.source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
  alSourcef(voice.source, AL_PITCH, std::max(pitch, 0.0f));
  Start(voice);
}

void OpenALAudioBackend::Stop(AudioSource& source) {
  auto it = assigned_.find(&source);
  if (it == assigned_.end() || !it->second.source) return;
  MakeCurrent();
  alSourceStop(it->second.source);
  it->second.held = false;
}

bool OpenALAudioBackend::IsPlaying(const AudioSource& source) const {
  auto it = assigned_.find(&source);
  if (it == assigned_.end()) return false;
  MakeCurrent();
  return Sounding(it->second);
}

void OpenALAudioBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  MakeCurrent();
  paused_ = paused;
  auto each = [this](auto&& f) {
    for (auto& [owner, voice] : assigned_) f(voice);
    for (auto& voice : oneShots_) f(voice);
  };
  if (paused) {
    each([this](Voice& v) {
      ALint state = AL_STOPPED;
      if (v.source) alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) return;
      alSourcePause(v.source);
      pausedByUs_.push_back(v.source);
    });
    return;
  }
  // Only what the pause interrupted resumes; a source stopped meanwhile stays stopped.
  for (ALuint s : pausedByUs_) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(s);
  }
  pausedByUs_.clear();
  each([](Voice& v) {
    if (!v.held) return;
    v.held = false;
    alSourcePlay(v.source);
  });
}

void OpenALAudioBackend::Update(float frameSeconds) {
  MakeCurrent();
  const bool oneShotSounding =
      std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return Sounding(v); });
  const float duckTarget = oneShotSounding ? kDuckedGain : 1.0f;
  const float duckTime = duckTarget < duck_ ? kDuckAttackSeconds : kDuckReleaseSeconds;
  duck_ += (duckTarget - duck_) * std::clamp(frameSeconds / duckTime, 0.0f, 1.0f);
  // The game changes volume and pitch on its sources at any time (the rolling sound's pitch
  // follows the ball's speed every frame); the assigned clips take them over here.
  for (auto& [owner, voice] : assigned_) {
    if (!voice.source) continue;
    alSourcef(voice.source, AL_GAIN, std::clamp(owner->volume, 0.0f, 1.0f) * (owner->loop ? duck_ : 1.0f));
    alSourcef(voice.source, AL_PITCH, std::max(owner->pitch, 0.0f));
  }
  if (!sink_ || frameSeconds <= 0.0f) return;
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!render) return;
  // Whole samples only; the fraction carries over so that the file keeps time with the frames.
  pendingSamples_ += static_cast<double>(frameSeconds) * sampleRate_;
  const auto count = static_cast<std::size_t>(pendingSamples_);
  pendingSamples_ -= static_cast<double>(count);
  if (count == 0) return;
  mixFloat_.resize(count);
  mix_.resize(count);
  render(device_, mixFloat_.data(), static_cast<ALCsizei>(count));
  for (std::size_t i = 0; i < count; ++i)
    mix_[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixFloat_[i], -1.0f, 1.0f) * 32767.0f));
  sink_(mix_.data(), count);
}

void OpenALAudioBackend::Forget(const AudioSource& source) {
  auto it = assigned_.find(&source);
  if (it == assigned_.end()) return;
  MakeCurrent();
  if (ALuint s = it->second.source) {
    alSourceStop(s);
    pausedByUs_.erase(std::remove(pausedByUs_.begin(), pausedByUs_.end(), s), pausedByUs_.end());
    alDeleteSources(1, &s);
  }
  assigned_.erase(it);
}

std::size_t OpenALAudioBackend::oneShotsPlaying() const {
  MakeCurrent();
  return static_cast<std::size_t>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return Sounding(v); }));
}

std::shared_ptr<AudioBackend> CreateSpeakerAudioBackend(const std::string& deviceName) {
  if (auto backend = OpenALAudioBackend::OpenDevice(deviceName)) return backend;
  spdlog::warn("No sound device could be opened{}; the game runs without sound",
               deviceName.empty() ? std::string() : " (\"" + deviceName + "\")");
  return std::make_shared<RecordingAudioBackend>();
}

}  // namespace engine
