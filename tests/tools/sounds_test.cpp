/*
 * Generates the sound clips once and measures the finished WAV files: format, length, loudness,
 * loop joins, pitch trends and repeatability. SetUpTestSuite writes the clips named by the game's
 * scenes into a shared folder; Named reads the same scenes to map roles to paths, and Load decodes
 * a clip into floats for Rms and Crossings. The tests only read the shared folder, and those that
 * generate sounds again write into folders of their own.
 */
#include "assetgen/sounds.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "assetgen/sound_recipes.h"
#include "engine/wav_file.h"
#include "support/temp_dir.h"

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Turns little-endian 16-bit samples into floats from -1 up to just under 1: bytes 00 C0 give
// -16384, hence -0.5. It reads one sample per frame, which is right only for mono clips.
std::vector<float> Samples(const engine::PcmSound& pcm) {
  std::vector<float> out(pcm.frameCount());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Without the unsigned cast, a low byte of 0x80 or more held in a signed char would spread its
    // sign bits over the high byte.
    const auto lo = static_cast<unsigned char>(pcm.samples[2 * i]);
    const auto hi = static_cast<unsigned char>(pcm.samples[2 * i + 1]);
    out[i] = static_cast<std::int16_t>(lo | hi << 8) / 32768.0f;
  }
  return out;
}

// The caller keeps `from + count` within the samples and `count` above zero, as neither is checked
// here.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += s[i] * s[i];
  return static_cast<float>(std::sqrt(sum / count));
}

// Upward zero crossings per second: a coarse measure of pitch and brightness.
float Crossings(const std::vector<float>& s, std::size_t from, std::size_t count) {
  int n = 0;
  // A run such as -0.1, 0, 0.1 counts once: the step onto zero matches, the step off it does not.
  for (std::size_t i = from + 1; i < from + count; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  // Scales the count to one second at 44100 samples per second: 10 crossings in 2205 samples give
  // 200.
  return n * 44100.0f / count;
}

// The clips generated once from the game's own scene files, shared by the tests.
class GeneratedSounds : public ::testing::Test {
 protected:
  struct Clip {
    std::string role;
    std::vector<float> samples;
    engine::PcmSound pcm;
  };
  // Runs once before the first test of the suite, since generating the clips for each test would
  // repeat the same work.
  static void SetUpTestSuite() {
    out_ = std::make_unique<testing_support::TempDir>();
    written_ = assetgen::WriteSounds(ROLVEX_RESOURCE_DIR, out_->path());
  }
  static void TearDownTestSuite() { out_.reset(); }

  // What the scenes name: role (field) to resource path.
  static std::map<std::string, std::string> Named() {
    std::map<std::string, std::string> named;
    const std::filesystem::path scenes = std::filesystem::path(ROLVEX_RESOURCE_DIR) / "Scenes";
    const auto game = nlohmann::json::parse(ReadAll(scenes / "Game.json"));
    // Values that are not strings, such as volume factors, name no clip and are passed over.
    for (const auto& [key, value] : game["audio"].items())
      if (value.is_string()) named[key] = value.get<std::string>();
    // Only keys that end in `Clip` with something before it are taken from this file. The length
    // test comes first because `key.size() - 4` would wrap around for a shorter key.
    const auto start = nlohmann::json::parse(ReadAll(scenes / "Start.json"));
    // The start scene names its own clips at the top level: the select sound and the music.
    for (const auto& [key, value] : start.items())
      if (key.size() > 4 && key.compare(key.size() - 4, 4, "Clip") == 0 && value.is_string())
        named[key] = value.get<std::string>();
    return named;
  }

  // On a decoding failure the test is marked as failed and an empty clip is returned, so callers
  // must check `samples` before they index into it. EXPECT is used because ASSERT cannot return
  // from a function that has a value.
  static Clip Load(const std::string& role, const std::string& path) {
    const std::string bytes = ReadAll(out_->path() / (path + ".wav"));
    std::string why;
    auto pcm = engine::DecodeWav(bytes, &why);
    EXPECT_TRUE(pcm) << path << ": " << why;
    if (!pcm) return {role, {}, {}};
    return {role, Samples(*pcm), *pcm};
  }
  // Looks a clip up by path and recovers its role; a path absent from the scenes fails the test
  // and gives an empty clip.
  static Clip ByPath(const std::string& path) {
    for (const auto& [role, p] : Named())
      if (p == path) return Load(role, p);
    ADD_FAILURE() << path << " is not named by the scenes";
    return {};
  }

  static std::unique_ptr<testing_support::TempDir> out_;
  static int written_;
};
std::unique_ptr<testing_support::TempDir> GeneratedSounds::out_;
int GeneratedSounds::written_ = 0;

// Goes by the field name in the scene, with a capital M, and decides which length limits and seam
// checks apply.
bool IsMusic(const std::string& role) { return role.find("Music") != std::string::npos; }

TEST_F(GeneratedSounds, EveryClipTheScenesNameIsAnAudibleMonoWavOfSensibleLength) {
  const auto named = Named();
  // Keeps the loop below from passing on an almost empty table.
  ASSERT_GE(named.size(), 30u);
  // WriteSounds counts files, so this holds only while each role has a path of its own.
  EXPECT_EQ(written_, static_cast<int>(named.size()));
  for (const auto& [role, path] : named) {
    SCOPED_TRACE(path);
    const Clip clip = Load(role, path);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_EQ(clip.pcm.channels, 1);
    EXPECT_EQ(clip.pcm.bitsPerSample, 16);
    EXPECT_EQ(clip.pcm.sampleRate, 44100);
    // A role without a recipe would still get a placeholder sound, so the file alone does not
    // prove that it was designed.
    const assetgen::sound::Recipe* recipe = assetgen::sound::RecipeFor(role);
    ASSERT_NE(recipe, nullptr) << role << " has no design of its own";
    const float seconds = clip.pcm.seconds();
    if (IsMusic(role)) {
      // A few bars of music, long enough not to weary in a long game.
      EXPECT_GE(seconds, 10.0f);
      EXPECT_LE(seconds, 40.0f);
    } else if (recipe->loop) {
      EXPECT_GE(seconds, 1.0f);
      EXPECT_LE(seconds, 3.0f);
    } else {
      EXPECT_GE(seconds, 0.05f);
      EXPECT_LE(seconds, 4.0f);
    }
    float peak = 0;
    for (float x : clip.samples) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.3f) << "too quiet";
    EXPECT_LT(peak, 0.9f) << "no headroom left for the mix";
    // A single loud click could pass the peak check, so the average level is tested as well.
    EXPECT_GT(Rms(clip.samples, 0, clip.samples.size()), 0.01f);
  }
}

TEST_F(GeneratedSounds, OneShotsStartAndEndAtRestAndLoopsJoinSeamlessly) {
  for (const auto& [role, path] : Named()) {
    SCOPED_TRACE(path);
    const Clip clip = Load(role, path);
    const auto& s = clip.samples;
    // 2205 samples are 0.05 s, the window measured on either side of the seam below.
    ASSERT_GT(s.size(), 2205u);
    if (!assetgen::sound::RecipeFor(role)->loop) {
      // A jump from or to silence would be heard as a click; 0.002 is about 65 of the 32768 steps.
      EXPECT_LT(std::fabs(s.front()), 0.002f);
      EXPECT_LT(std::fabs(s.back()), 0.002f);
      continue;
    }
    // The step from the last sample to the first is no larger than the steps inside the loop...
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile is the bar, so a few sharp attacks do not raise it: 44100 samples give
    // 44099 steps and index 43658.
    EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
    // ...and the level does not dip or swell around the seam (music has phrases of its own).
    if (IsMusic(role)) continue;
    const std::size_t window = 2205;
    const float whole = Rms(s, 0, s.size());
    // The ratio may lie between 0.5 and 1.5.
    EXPECT_NEAR(Rms(s, 0, window) / whole, 1.0f, 0.5f);
    EXPECT_NEAR(Rms(s, s.size() - window, window) / whole, 1.0f, 0.5f);
  }
}

TEST_F(GeneratedSounds, ClipsAreDistinctAndTheirShapesFitTheirNames) {
  // No two roles share a sound.
  std::map<std::string, std::string> byContent;
  for (const auto& [role, path] : Named()) {
    const std::string bytes = ReadAll(out_->path() / (path + ".wav"));
    // Comparing the bytes finds equal sounds under different paths; emplace refuses the second one
    // and the message names the first.
    EXPECT_TRUE(byContent.emplace(bytes, path).second) << path << " sounds exactly like " << byContent[bytes];
  }
  // The score jingles grow with the points.
  float previous = 0;
  for (const char* path : {"Audio/score10", "Audio/score20", "Audio/score30", "Audio/score40", "Audio/score50",
                           "Audio/score100"}) {
    const float seconds = ByPath(path).pcm.seconds();
    EXPECT_GT(seconds, previous) << path;
    previous = seconds;
  }
  // Slow motion starts with a falling sweep and ends with a rising one.
  auto sweep = [](const std::vector<float>& s) {
    // Compares the last third with the first and ignores the middle: 300 crossings per second
    // falling to 200 give 0.67, a rising sweep gives more than 1.
    const std::size_t third = s.size() / 3;
    return Crossings(s, third * 2, third) / Crossings(s, 0, third);
  };
  EXPECT_LT(sweep(ByPath("Audio/slow_start").samples), 0.8f);
  EXPECT_GT(sweep(ByPath("Audio/slow_end").samples), 1.25f);
  // The backboard roll is the brighter of the two rolls; the guard tick is brighter than the thud.
  auto brightness = [](const Clip& c) { return Crossings(c.samples, 0, c.samples.size()); };
  EXPECT_GT(brightness(ByPath("Audio/roll_backboard")), 1.5f * brightness(ByPath("Audio/roll")));
  EXPECT_GT(brightness(ByPath("Audio/hit_guard")), 4.0f * brightness(ByPath("Audio/hit_backing")));
}

TEST_F(GeneratedSounds, TheSameScenesGiveTheSameFiles) {
  testing_support::TempDir again;
  EXPECT_EQ(assetgen::WriteSounds(ROLVEX_RESOURCE_DIR, again.path()), written_);
  // Byte equality means that nothing in the generator may depend on the time, on unseeded
  // randomness or on the output folder.
  for (const auto& [role, path] : Named())
    EXPECT_EQ(ReadAll(again.path() / (path + ".wav")), ReadAll(out_->path() / (path + ".wav"))) << path;
}

TEST(WriteSounds, StaysInsideTheOutputFolderAndGivesUnknownRolesAPlaceholder) {
  testing_support::TempDir root, out;
  std::filesystem::create_directories(root.path() / "Scenes");
  // Two keys share Audio/hole and must give one file, and newClip has no recipe. The other entries
  // must give nothing: a path that climbs out, an absolute path, a number, and a string whose key
  // does not end in `Clip`.
  std::ofstream(root.path() / "Scenes" / "Test.json")
      << R"({"audio": {"holeClip": "Audio/hole", "newClip": "Audio/new", "escapeClip": "../escape",
                       "rootClip": "/tmp/rolvex-escape", "hitRubberVolumeFactor": 0.3},
            "otherClip": "Audio/hole", "notes": "Audio/not-a-clip"})";
  // A scene that cannot be parsed must not stop the others from being handled.
  std::ofstream(root.path() / "Scenes" / "Broken.json") << "{ not json";
  // The output goes one level below `out`, so a followed `../escape` would land in `out` itself,
  // where the check below looks for it.
  EXPECT_EQ(assetgen::WriteSounds(root.path(), out.path() / "gen"), 2);
  EXPECT_TRUE(std::filesystem::exists(out.path() / "gen" / "Audio" / "hole.wav"));
  EXPECT_TRUE(engine::DecodeWav(ReadAll(out.path() / "gen" / "Audio" / "new.wav")));
  EXPECT_FALSE(std::filesystem::exists(out.path() / "escape.wav"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/rolvex-escape.wav"));
  EXPECT_FALSE(std::filesystem::exists(out.path() / "gen" / "Audio" / "not-a-clip.wav"));
}

}  // namespace
