#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace testing_support {

// Runs the real engine headless, frame by frame, with the project's resource folder.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineConfig config;
    config.seed = 1234;
    config.resourceRoots = {ROLVEX_RESOURCE_DIR};
    engine_ = std::make_unique<engine::Engine>(config);
  }
  void TearDown() override { engine_.reset(); }

  engine::Engine& engine() { return *engine_; }

  // Registers and loads a scene at once, built by the given function.
  engine::Scene* LoadScene(const std::string& name, std::function<void(engine::Scene&)> build) {
    engine_->scenes().Register(name, std::move(build));
    return engine_->scenes().LoadScene(name);
  }

  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
