#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "flow/game_assets.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "gameplay/ball.h"
#include "gameplay/ball_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/camera_logic.h"
#include "gameplay/hole.h"
#include "gameplay/main_game.h"
#include "gameplay/table.h"
#include "support/game_fixture.h"

namespace testing_support {

// The application started as a player starts it, with a game loaded and in play.
class PlayfieldFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
  }

  void StartGame() {
    Frames(12);
    rolvex::LoadManager::instance()->LoadGame();
    RunUntil([] { return rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME; }, 600);
    Frames(1);  // the game scene's objects start
  }

  // Runs frames until `done` holds or the frame budget is spent; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  template <class T>
  static T* On(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  rolvex::BallManager& balls() { return *On<rolvex::BallManager>("BallManager"); }
  rolvex::BonusManager& bonus() { return *On<rolvex::BonusManager>("BonusManager"); }
  rolvex::MainGame& mainGame() { return *On<rolvex::MainGame>("Game"); }
  rolvex::Table& table() { return *On<rolvex::Table>("Table"); }
  rolvex::CameraLogic& cameraLogic() { return *On<rolvex::CameraLogic>("Main Camera"); }

  void PressKey(engine::KeyCode key) {
    engine::Input::state().KeyEvent(key, true);
    Frames(1);
    engine::Input::state().KeyEvent(key, false);
  }
};

}  // namespace testing_support
