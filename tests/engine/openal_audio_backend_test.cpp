#include "engine/backends/openal/openal_audio_backend.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "assetgen/sound_wav.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::OpenALAudioBackend;

std::string SineWav(float hz, float seconds) {
  assetgen::sound::Samples s(static_cast<std::size_t>(seconds * assetgen::sound::kRate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * i / assetgen::sound::kRate);
  return assetgen::sound::EncodeWav(s);
}

std::shared_ptr<AudioClip> SineClip(const std::string& path, float hz, float seconds) {
  return AudioClip::FromBytes(SineWav(hz, seconds), path);
}

// A tone written as the game's file Audio/<name>.wav in `dir`, which becomes a resource folder, and
// loaded from there as the game loads its sounds.
std::shared_ptr<AudioClip> LoadToneFile(const testing_support::TempDir& dir, const std::string& name, float hz,
                                        float seconds) {
  std::filesystem::create_directories(dir.path() / "Audio");
  std::ofstream(dir.path() / "Audio" / (name + ".wav"), std::ios::binary) << SineWav(hz, seconds);
  engine::Engine::Get().resources().AddRoot(dir.path());
  return engine::Resources::Load<AudioClip>("Audio/" + name);
}

// The real backend on OpenAL's loopback device: what it mixes is captured frame by frame, so the
// tests hear exactly what a player would, without a sound card.
class OpenALBackend : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    backend_ = OpenALAudioBackend::OpenLoopback([this](const std::int16_t* s, std::size_t n) {
      mix_.insert(mix_.end(), s, s + n);
    });
    if (!backend_) GTEST_SKIP() << "OpenAL offers no loopback device here";
    AudioListener::SetBackend(backend_);
    LoadScene("Sound", [this](engine::Scene&) {
      object_ = engine::GameObject::Create("Speaker");
      a_ = object_->AddComponent<AudioSource>();
      b_ = object_->AddComponent<AudioSource>();
    });
    ASSERT_NE(a_, nullptr);
  }
  void TearDown() override {
    AudioListener::SetPause(false);
    EngineFixture::TearDown();
    AudioListener::SetBackend(nullptr);
  }

  // Advances the sound by `seconds` in frames of 1/60 s and returns what was mixed meanwhile.
  std::vector<std::int16_t> Render(float seconds) {
    mix_.clear();
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) backend_->Update(1.0f / 60.0f);
    return mix_;
  }
  static double Peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (auto v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p / 32768.0;
  }
  // The output limiter looks about a millisecond ahead, so a change is heard that much later.
  static double PeakAfterLatency(const std::vector<std::int16_t>& s) {
    return Peak(std::vector<std::int16_t>(s.begin() + std::min<std::size_t>(s.size(), 256), s.end()));
  }
  // The dominant frequency, from the rate of upward zero crossings.
  static double Frequency(const std::vector<std::int16_t>& s) {
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings * static_cast<double>(OpenALAudioBackend::kLoopbackRate) / s.size();
  }

  std::shared_ptr<OpenALAudioBackend> backend_;
  std::vector<std::int16_t> mix_;
  engine::GameObject* object_ = nullptr;
  AudioSource* a_ = nullptr;
  AudioSource* b_ = nullptr;
};

TEST_F(OpenALBackend, AssignedClipLoopsUntilStoppedAndEndsWhenNotLooping) {
  a_->clip = SineClip("Test/loop", 440.0f, 0.1f);
  a_->loop = true;
  a_->Play();
  EXPECT_TRUE(a_->isPlaying());
  EXPECT_GT(Peak(Render(0.5f)), 0.2);  // five times the clip's length and still sounding
  EXPECT_TRUE(a_->isPlaying());
  a_->Stop();
  EXPECT_FALSE(a_->isPlaying());
  EXPECT_EQ(PeakAfterLatency(Render(0.1f)), 0.0);

  b_->clip = SineClip("Test/once", 440.0f, 0.1f);
  b_->Play();
  EXPECT_TRUE(b_->isPlaying());
  Render(0.3f);
  EXPECT_FALSE(b_->isPlaying());
  EXPECT_EQ(backend_->cachedClips(), 2u);
}

TEST_F(OpenALBackend, OneShotsOverlapAtTheirLoudnessWithoutTakingTheSource) {
  auto blip = SineClip("Test/blip", 440.0f, 0.2f);
  a_->PlayOneShot(blip, 1.0f);
  const double full = Peak(Render(0.1f));
  Render(0.2f);
  a_->PlayOneShot(blip, 0.5f);
  const double half = Peak(Render(0.1f));
  EXPECT_NEAR(half / full, 0.5, 0.05);

  Render(0.2f);
  a_->PlayOneShot(blip);
  a_->PlayOneShot(blip);
  EXPECT_EQ(backend_->oneShotsPlaying(), 2u);
  EXPECT_FALSE(a_->isPlaying());  // a one-shot is not the source's own clip
  // More one-shots than voices: the oldest give way, nothing fails.
  for (int i = 0; i < 20; ++i) b_->PlayOneShot(blip);
  EXPECT_EQ(backend_->oneShotsPlaying(), OpenALAudioBackend::kOneShotVoices);
  Render(0.3f);
  EXPECT_EQ(backend_->oneShotsPlaying(), 0u);
}

TEST_F(OpenALBackend, LoopsDuckUnderAOneShotAndComeBackAfterIt) {
  a_->clip = SineClip("Test/bed", 220.0f, 0.5f);
  a_->loop = true;
  a_->Play();
  const double alone = Peak(Render(0.5f));
  b_->PlayOneShot(SineClip("Test/jingle", 880.0f, 0.3f));
  Render(0.35f);  // the jingle plays and ends
  const double justAfter = Peak(Render(0.05f));
  EXPECT_LT(justAfter, alone * 0.8) << "the loop was not lowered under the one-shot";
  Render(1.2f);
  EXPECT_NEAR(Peak(Render(0.2f)) / alone, 1.0, 0.05) << "the loop did not come back";

  // A sound the source plays once, on its own clip, is not a bed: it never ducks.
  b_->clip = SineClip("Test/once", 220.0f, 0.6f);
  a_->Stop();
  b_->Play();
  const double once = Peak(Render(0.15f));
  a_->PlayOneShot(SineClip("Test/blip2", 880.0f, 0.1f));
  Render(0.12f);
  EXPECT_NEAR(Peak(Render(0.05f)) / once, 1.0, 0.05);
}

TEST_F(OpenALBackend, VolumeAndPitchSetOnAPlayingSourceTakeEffectNextFrame) {
  a_->clip = SineClip("Test/tone", 1000.0f, 0.5f);
  a_->loop = true;
  a_->Play();
  const auto before = Render(0.25f);
  a_->pitch = 0.5f;
  a_->volume = 0.25f;
  Render(1.0f / 60.0f);  // the frame in which the change is taken over
  const auto after = Render(0.25f);
  EXPECT_NEAR(Frequency(before), 1000.0, 30.0);
  EXPECT_NEAR(Frequency(after), 500.0, 30.0);
  EXPECT_NEAR(Peak(after) / Peak(before), 0.25, 0.03);
}

TEST_F(OpenALBackend, GlobalPauseHoldsEverythingAndResumesOnlyWhatItInterrupted) {
  a_->clip = SineClip("Test/loop", 440.0f, 0.2f);
  a_->loop = true;
  a_->Play();
  b_->clip = SineClip("Test/other", 660.0f, 0.2f);
  b_->loop = true;
  b_->Play();
  b_->PlayOneShot(SineClip("Test/long", 300.0f, 2.0f));
  Render(0.1f);

  AudioListener::SetPause(true);
  EXPECT_EQ(PeakAfterLatency(Render(0.2f)), 0.0);
  EXPECT_TRUE(a_->isPlaying());  // paused, not ended: the game must not restart it
  a_->PlayOneShot(SineClip("Test/held", 440.0f, 1.0f));  // starts only when the pause lifts
  b_->Stop();
  EXPECT_EQ(PeakAfterLatency(Render(0.2f)), 0.0);

  AudioListener::SetPause(false);
  EXPECT_GT(Peak(Render(0.1f)), 0.2);
  EXPECT_TRUE(a_->isPlaying());
  EXPECT_FALSE(b_->isPlaying());
  EXPECT_EQ(backend_->oneShotsPlaying(), 2u);
}

TEST_F(OpenALBackend, AnUnreadableClipPlaysNothingAndIsReportedOnce) {
  testing_support::LogCapture log;
  a_->clip = AudioClip::FromBytes("RIFF\x10\0\0\0WAVEjunk", "Audio/broken");
  a_->Play();
  a_->Play();
  a_->PlayOneShot(a_->clip);
  EXPECT_FALSE(a_->isPlaying());
  EXPECT_EQ(PeakAfterLatency(Render(0.1f)), 0.0);
  const std::string text = log.Text();
  const auto first = text.find("Audio/broken");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("Audio/broken", first + 1), std::string::npos);

  // A clip known by name only (no file was found) is quiet as well.
  auto named = std::make_shared<AudioClip>();
  named->path = "Audio/absent";
  b_->clip = named;
  b_->Play();
  EXPECT_FALSE(b_->isPlaying());
}

// The device keeps the samples, so the clip lets its file bytes go; a device opened later (the
// sound output changed) reads the file again.
TEST_F(OpenALBackend, AClipADeviceTookPlaysOnTheNextDeviceToo) {
  testing_support::TempDir dir;
  const auto clip = LoadToneFile(dir, "tone", 440.0f, 0.2f);
  ASSERT_NE(clip, nullptr);
  a_->clip = clip;
  a_->loop = true;
  a_->Play();
  EXPECT_GT(Peak(Render(0.1f)), 0.2);
  a_->Stop();

  std::vector<std::int16_t> next;
  std::shared_ptr<OpenALAudioBackend> second =
      OpenALAudioBackend::OpenLoopback([&](const std::int16_t* p, std::size_t n) { next.insert(next.end(), p, p + n); });
  ASSERT_NE(second, nullptr);
  AudioListener::SetBackend(second);
  a_->Play();
  for (int i = 0; i < 12; ++i) second->Update(1.0f / 60.0f);
  EXPECT_GT(Peak(next), 0.2);
  a_->Stop();
  AudioListener::SetBackend(backend_);
}

// Once the device holds a clip's samples, the file's bytes are really freed, not just emptied
// (an emptied string keeps its buffer): with the file gone, nothing of it is left in memory.
TEST_F(OpenALBackend, AClipTheDeviceTookKeepsNoCopyOfItsFile) {
  testing_support::TempDir dir;
  const auto clip = LoadToneFile(dir, "held", 330.0f, 0.5f);
  ASSERT_NE(clip, nullptr);
  ASSERT_GT(clip->bytes().size(), 10000u);
  a_->clip = clip;
  a_->Play();
  EXPECT_GT(Peak(Render(0.1f)), 0.2);
  std::filesystem::remove(dir.path() / "Audio" / "held.wav");
  EXPECT_TRUE(clip->bytes().empty());
  EXPECT_LT(clip->bytes().capacity(), 100u) << "the file's buffer is still allocated";
}

TEST_F(OpenALBackend, ADestroyedSourceFallsSilentAndIsForgotten) {
  a_->clip = SineClip("Test/loop", 440.0f, 0.2f);
  a_->loop = true;
  a_->Play();
  EXPECT_GT(Peak(Render(0.1f)), 0.2);
  engine::Destroy(object_);
  Frames(1);
  EXPECT_EQ(PeakAfterLatency(Render(0.1f)), 0.0);
}

TEST(SpeakerAudioBackend, WithoutADeviceTheGameRunsOnSilentlyWithAWarning) {
  testing_support::LogCapture log;
  auto backend = engine::CreateSpeakerAudioBackend("no such sound device");
  EXPECT_NE(dynamic_cast<engine::RecordingAudioBackend*>(backend.get()), nullptr);
  EXPECT_NE(log.Text().find("No sound device"), std::string::npos);
}

}  // namespace
