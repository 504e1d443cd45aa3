#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ads/admob.h"
#include "ads/house_ads.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "flow/scenes.h"
#include "gameplay/score_manager.h"
#include "platform/memory_preference_store.h"
#include "platform/platform.h"
#include "platform/sandbox/sandbox_android_plugin.h"
#include "platform/web_client.h"
#include "support/temp_dir.h"

namespace testing_support {

// The real start scene on the real engine, headless, with an in-memory preference store, a recording
// audio backend and, for the Android profile, the sandbox plugin. Statics of the ledger and the state
// start as at a process start.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override { Boot("desktop"); }
  void TearDown() override { Shutdown(); }

  void Boot(const std::string& device, int screenWidth = 0, int screenHeight = 0) {
    Shutdown();
    rolvex::ScoreManager::ResetAll();
    rolvex::GameStateManager::myGameState = rolvex::GAME_STATE::LOAD;
    rolvex::Admob::ResetSharedState();
    rolvex::HouseAds::Install(nullptr);
    engine::EngineConfig config;
    config.seed = 7;
    config.resourceRoots = resourceRootsFirst;
    config.resourceRoots.push_back(ROLVEX_RESOURCE_DIR);
    if (withGeneratedAssets) config.resourceRoots.push_back(ROLVEX_GENERATED_RESOURCE_DIR);
    engine_ = std::make_unique<engine::Engine>(config);
    auto profile = *platform::ProfileByName(device);
    if (screenWidth > 0) {
      profile.screenWidth = screenWidth;
      profile.screenHeight = screenHeight;
    }
    engine_->screen() = engine::ScreenState{profile.screenWidth, profile.screenHeight,
                                            engine::Rect{profile.safeArea.x, profile.safeArea.y,
                                                         profile.safeArea.width, profile.safeArea.height},
                                            profile.dpi};
    if (screenWidth > 0) engine_->screen().safeArea = engine::Rect{0, 0, float(screenWidth), float(screenHeight)};
    platform::Platform::Backends backends;
    backends.device = profile;
    backends.dataDirectory = data_.path();
    if (!prefs_) prefs_ = std::make_shared<platform::MemoryPreferenceStore>();
    backends.prefs = prefs_;
    backends.web = web_;
    backends.ads = ads_;
    if (profile.platform == platform::RuntimePlatform::Android) {
      plugin_ = std::make_shared<platform::SandboxAndroidPlugin>(
          data_.path(), [this](const std::string& o, const std::string& m, const std::string& a) {
            engine_->PostMessage(o, m, a);
          });
      backends.androidPlugin = plugin_;
    } else {
      plugin_.reset();
    }
    if (configureBackends) configureBackends(backends);
    platform::Platform::Install(std::move(backends));
    audio_ = std::make_shared<engine::RecordingAudioBackend>();
    engine::AudioListener::SetBackend(audio_);
    rolvex::RegisterScenes(engine_->scenes());
    engine_->scenes().LoadScene(rolvex::kStartScene);
    // The menu scene loads its screens over a number of frames that grows with the screens it
    // holds; tests begin once the start-up has reached the menus.
    if (settleBoot) {
      for (int i = 0; i < 600; ++i) {
        auto* loader = rolvex::LoadManager::instance();
        if (loader && !loader->isLoading && rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::FE) break;
        engine_->RunFrame(1.0f / 60.0f);
      }
    }
  }

  // Ends the run; the preference store and the data folder stay, as across an app restart.
  void Shutdown() {
    if (engine_) {
      engine_->scenes().UnloadAll();
      engine_.reset();
    }
    platform::Platform::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(1.0f / 60.0f);
  }

  // Resource folders the next Boot searches before the game's own (to stand a broken file in).
  std::vector<std::string> resourceRootsFirst;
  // The generated pictures and sounds are found too (off by default: most tests need no pictures).
  bool withGeneratedAssets = false;
  // Whether Boot runs frames until the start-up has reached the menus.
  bool settleBoot = true;
  // Called by Boot with the backends it is about to install, to add or replace services.
  std::function<void(platform::Platform::Backends&)> configureBackends;

  engine::Engine& engine() { return *engine_; }
  platform::MemoryPreferenceStore& prefs() { return *prefs_; }
  platform::SandboxAndroidPlugin* plugin() { return plugin_.get(); }
  engine::RecordingAudioBackend& audio() { return *audio_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }
  void ForgetPrefs() { prefs_.reset(); }
  // The web client of the next Boot; none (every request fails at once) unless set.
  void UseWeb(std::shared_ptr<platform::WebClient> web) { web_ = std::move(web); }
  // The ads SDK the next Boot installs (none by default).
  void UseAdsSdk(std::shared_ptr<platform::AdsSdk> sdk) { ads_ = std::move(sdk); }

 private:
  TempDir data_;
  std::shared_ptr<platform::MemoryPreferenceStore> prefs_;
  std::shared_ptr<platform::SandboxAndroidPlugin> plugin_;
  std::shared_ptr<platform::WebClient> web_;
  std::shared_ptr<platform::AdsSdk> ads_;
  std::shared_ptr<engine::RecordingAudioBackend> audio_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
