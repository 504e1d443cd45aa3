/*
 * Checks how assets are found, cached, read late, let go and generated, against a real engine
 * whose one resource root is a temporary folder made anew for each test. A test writes files into
 * that folder, calls the static Resources functions, which act on the fixture's engine, and
 * compares the results. Work that finishes later, such as an async load or an unload, lands only
 * as frames run, so those tests step the engine before they look at the outcome.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/resources.h"

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name both go into the folder name, so tests running side by side don't
    // share files.
    dir = std::filesystem::temp_directory_path() / ("rolvex-res-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "GameData");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs. The other tests write their files in the same way.
    std::ofstream(dir / "GameData" / "data.xml") << "<Data/>";
    engine::EngineConfig config;
    config.resourceRoots = {dir.string()};
    eng = std::make_unique<engine::Engine>(config);
  }
  void TearDown() override {
    // The engine goes first, so that it no longer exists when the folder it reads from is deleted.
    eng.reset();
    std::filesystem::remove_all(dir);
  }
  // The read runs on a worker thread, so frames go on until it has landed.
  void RunUntilDone(const engine::AsyncOperation& op) {
    // Simulated frames cost almost no real time, so the sleep gives the worker a chance to run.
    // After 2000 rounds, at least 2 s, the loop gives up without failing; the caller has to check
    // isDone() itself.
    for (int i = 0; i < 2000 && !op.isDone(); ++i) {
      eng->RunFrame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndCaches) {
  auto a = engine::Resources::Load<engine::TextAsset>("GameData/data");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "<Data/>");
  // Equal pointers mean the second load returned the cached object and didn't build a new one.
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("GameData/data"), a);
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("GameData/none"));
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("../etc/passwd"));
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("/etc/hostname"));
}

TEST_F(ResourcesTest, AsyncLoadCompletesInALaterFrame) {
  auto request = engine::Resources::LoadAsync<engine::TextAsset>("GameData/data");
  // Holds even if the worker is quick, since no frame has run yet to deliver the result.
  EXPECT_FALSE(request->isDone());
  RunUntilDone(*request);
  ASSERT_TRUE(request->isDone());
  ASSERT_TRUE(request->asset);
  EXPECT_EQ(request->asset->text, "<Data/>");
  auto missing = engine::Resources::LoadAsync<engine::TextAsset>("Nope");
  RunUntilDone(*missing);
  // A missing file still completes its request, so a waiter doesn't hang; the null asset is what
  // tells of the failure.
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset);
}

// A scene loads many sounds it plays only later, if ever: loading one reads nothing of its file.
TEST_F(ResourcesTest, ASoundIsReadFromItsFileWhenItsBytesAreFirstNeeded) {
  std::filesystem::create_directories(dir / "Audio");
  std::ofstream(dir / "Audio" / "music.wav") << "as installed";
  auto clip = engine::Resources::Load<engine::AudioClip>("Audio/music");
  auto later = engine::Resources::LoadAsync<engine::AudioClip>("Audio/music");
  ASSERT_TRUE(clip);
  // The file must exist at load time even though its contents aren't read then.
  EXPECT_FALSE(engine::Resources::Load<engine::AudioClip>("Audio/none"));
  // Overwriting the file after the load shows when it is read: a clip that had taken its bytes
  // early would still answer "as installed".
  std::ofstream(dir / "Audio" / "music.wav") << "read when played";
  EXPECT_EQ(clip->bytes(), "read when played");
  RunUntilDone(*later);
  EXPECT_EQ(later->asset, clip);
  clip->ReleaseBytes();  // a backend holds the sound now
  std::ofstream(dir / "Audio" / "music.wav") << "read again";
  EXPECT_EQ(clip->bytes(), "read again");
}

TEST_F(ResourcesTest, UnloadUnusedFreesOnlyUnreferencedAssets) {
  std::ofstream(dir / "other.txt") << "x";
  auto held = engine::Resources::Load<engine::TextAsset>("GameData/data");
  // The returned pointer is dropped at once, which leaves the cache as the asset's only holder. It
  // still counts as cached until an unload runs.
  engine::Resources::Load<engine::TextAsset>("other");
  EXPECT_EQ(eng->resources().cachedCount(), 2u);
  auto op = engine::Resources::UnloadUnusedAssets();
  eng->RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(eng->resources().cachedCount(), 1u);
}

// Misses are remembered (a headless game asks for the same absent files in every game), but a file
// that appears later is found once the unused assets have been let go or a folder was added.
TEST_F(ResourcesTest, AFileThatAppearsLaterIsFoundAfterTheUnusedAssetsGo) {
  // This failed load is the point of the step: it makes the engine remember "late" as absent
  // before the file is written.
  auto request = engine::Resources::LoadAsync<engine::TextAsset>("late");
  RunUntilDone(*request);
  EXPECT_FALSE(request->asset);
  std::ofstream(dir / "late.txt") << "here";
  auto op = engine::Resources::UnloadUnusedAssets();
  eng->RunFrame(1.0f / 60.0f);
  ASSERT_TRUE(op->isDone());
  auto late = engine::Resources::Load<engine::TextAsset>("late");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->text, "here");

  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("elsewhere"));
  const auto other = dir / "more";
  std::filesystem::create_directories(other);
  std::ofstream(other / "elsewhere.txt") << "found";
  // No unload happens here; adding the root is enough for the remembered miss on "elsewhere" to be
  // looked up afresh.
  eng->resources().AddRoot(other);
  ASSERT_TRUE(engine::Resources::Load<engine::TextAsset>("elsewhere"));
}

// A generated asset is made once per key, shared while it is held, and let go with the unused ones.
TEST_F(ResourcesTest, GeneratedAssetsAreMadeOncePerKeyAndFreedWhenUnused) {
  int builds = 0;
  auto make = [&](std::string text) {
    // The text is captured by value because the returned builder outlives make's parameter; builds
    // is shared by all builders.
    return [&builds, text] {
      ++builds;
      auto asset = std::make_shared<engine::TextAsset>();
      asset->text = text;
      return asset;
    };
  };
  // The key is deliberately also the path of a real file, to show that the two are kept apart.
  auto a = engine::Resources::Generated<engine::TextAsset>("GameData/data", make("made"));
  EXPECT_EQ(engine::Resources::Generated<engine::TextAsset>("GameData/data", make("again")), a);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(a->text, "made");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("GameData/data")->text, "<Data/>")
      << "a generated key never stands for a file";
  engine::Resources::Generated<engine::TextAsset>("other", make("other"));
  EXPECT_EQ(builds, 2);
  auto op = engine::Resources::UnloadUnusedAssets();
  eng->RunFrame(1.0f / 60.0f);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(engine::Resources::Generated<engine::TextAsset>("GameData/data", make("kept")), a) << "held, so kept";
  EXPECT_EQ(engine::Resources::Generated<engine::TextAsset>("other", make("remade"))->text, "remade");
  // The three builds are "made", "other" and "remade"; the builders for "again" and "kept" never
  // ran, because their key was still held.
  EXPECT_EQ(builds, 3);
}

}  // namespace
