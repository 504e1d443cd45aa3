#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "assetgen/sounds.h"
#include "engine/backends/openal/openal_audio_backend.h"
#include "engine/physics.h"
#include "flow/game_flow.h"
#include "support/playfield_fixture.h"
#include "support/temp_dir.h"

namespace {

using rolvex::Ball;

class BallSound : public testing_support::PlayfieldFixture {
 protected:
  Ball* ActiveBall() {
    for (auto& ref : balls().allBalls())
      if (ref && ref->IsActive()) return ref.get();
    return nullptr;
  }
};

// The rolling loop's pitch follows the ball's speed, min(speed x 1.25, 1), every frame of a flight:
// full pitch while the ball runs fast, lower as it slows on the way up and in the holes.
TEST_F(BallSound, RollingPitchFollowsTheSpeedThroughAWholeFlight) {
  PressKey(engine::KeyCode::X);
  Ball* ball = ActiveBall();
  ASSERT_NE(ball, nullptr);
  int checked = 0, slowFrames = 0, fastFrames = 0;
  for (int frame = 0; frame < 60 * 10 && ball->IsActive(); ++frame) {
    Frames(1);
    if (!ball->IsActive()) break;
    const float speed = glm::length(ball->body()->velocity());
    const float expected = std::min(speed * 1.25f, 1.0f);
    ASSERT_FLOAT_EQ(ball->loopSource()->pitch, expected) << "frame " << frame << ", speed " << speed;
    ++checked;
    (expected < 1.0f ? slowFrames : fastFrames)++;
  }
  EXPECT_GT(checked, 30);
  EXPECT_GT(slowFrames, 0);
  EXPECT_GT(fastFrames, 0);
  // Once the hole has sunk it, the ball is out of play and no longer rolls audibly.
  Frames(12);
  EXPECT_FALSE(ball->loopSource()->isPlaying());

  // The flight started the launch sound and the rolling loop on the ball's own sources.
  bool launch = false, roll = false;
  for (const auto& p : audio().played()) {
    launch |= p.clip == "Audio/launch" && p.oneShot;
    roll |= p.clip == "Audio/roll" && p.loop && !p.oneShot;
  }
  EXPECT_TRUE(launch);
  EXPECT_TRUE(roll);
}

// A game with the generated sounds on OpenAL's loopback device: what a player would hear.
class RenderedMix : public testing_support::PlayfieldFixture {
 protected:
  static void SetUpTestSuite() {
    sounds_ = std::make_unique<testing_support::TempDir>();
    assetgen::WriteSounds(ROLVEX_RESOURCE_DIR, sounds_->path());
  }
  static void TearDownTestSuite() { sounds_.reset(); }
  void SetUp() override {
    GameFixture::SetUp();
    backend_ = engine::OpenALAudioBackend::OpenLoopback(
        [this](const std::int16_t* s, std::size_t n) { mix_.insert(mix_.end(), s, s + n); });
    if (!backend_) GTEST_SKIP() << "OpenAL offers no loopback device here";
    engine().resources().AddRoot(sounds_->path());
    engine::AudioListener::SetBackend(backend_);
    StartGame();
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::AudioListener::SetBackend(nullptr);
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      backend_->Update(1.0f / 60.0f);
    }
  }
  double Rms(std::size_t from, std::size_t count) const {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < mix_.size(); ++i) sum += double(mix_[i]) * mix_[i];
    return std::sqrt(sum / count) / 32768.0;
  }

  static std::unique_ptr<testing_support::TempDir> sounds_;
  std::shared_ptr<engine::OpenALAudioBackend> backend_;
  std::vector<std::int16_t> mix_;
};
std::unique_ptr<testing_support::TempDir> RenderedMix::sounds_;

TEST_F(RenderedMix, EveryLaunchIsHeardOverTheQuietTableBeforeIt) {
  Play(120);  // the start bell and the ready jingle ring out
  for (int launch = 0; launch < 3; ++launch) {
    SCOPED_TRACE(launch);
    const std::size_t before = mix_.size();
    engine::Input::state().KeyEvent(engine::KeyCode::W, true);
    Play(1);
    engine::Input::state().KeyEvent(engine::KeyCode::W, false);
    Play(6);
    const double quiet = Rms(before - 4410, 4410), burst = Rms(before, 4410);
    EXPECT_GT(burst, 0.02);
    EXPECT_GT(burst, 4.0 * quiet) << "quiet " << quiet << ", launch " << burst;
    // The ball's flight, its hole and the score jingle, then the table falls quiet again.
    Play(60 * 6);
  }
  std::int16_t peak = 0;
  for (auto v : mix_) peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
  EXPECT_LT(peak, 32767) << "the mix clips";
}

}  // namespace
