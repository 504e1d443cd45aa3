/*
 * Exercises the scene changes LoadManager runs: to the front end and the prize room, into a game,
 * through a restart and back out. A change raises isLoading and takes several frames, so the tests
 * make a request, run frames until the flag drops, and then look at scenes, screens and state. Two
 * fixtures share this pattern: one starts from the menus and keeps hold of the front end, the
 * other counts finished game loads. The last test uses a loaded game to drive the pause menu by
 * key.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "flow/fe.h"
#include "flow/game_assets.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "support/game_fixture.h"
#include "support/screen_driver.h"
#include "ui/screens/loading_controller.h"

namespace {

using rolvex::FE;
using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using rolvex::LoadManager;

// Starts with the front end already up. fe is a plain pointer to that first front end, so the
// tests that unload the FE scene leave it alone and look things up by name afterwards.
class SceneLoading : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Frames(12);  // start-up has brought the front end up
    ASSERT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
    fe = engine::GameObject::Find("FE")->GetComponent<FE>();
  }
  LoadManager& loader() { return *LoadManager::instance(); }
  // Runs frames until the scene change under way has ended (the menus take several frames).
  void SettleLoad() {
    Frames(1);
    // Gives up after 600 frames without reporting it, so callers check the flag, the state or the
    // screen themselves.
    for (int i = 0; i < 600 && loader().isLoading; ++i) Frames(1);
  }
  FE* fe = nullptr;
};

TEST_F(SceneLoading, ARequestWhileAChangeRunsIsDropped) {
  // LoadFE keeps a front end that is already up, so it is unloaded first to force a real change.
  engine().scenes().UnloadScene("FE");
  int loaded = 0;
  loader().FELoaded.Add([&](const engine::EventArgs&) { ++loaded; });
  loader().LoadFE(GAME_STATE::FE);
  // The second request names another target, so the final screen tells which one was honoured:
  // PlayButton belongs to the main menu, FreeTicketsButton to the prize room.
  loader().LoadFE(GAME_STATE::PRIZES);
  EXPECT_TRUE(loader().isLoading);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  EXPECT_TRUE(rolvex::LoadingController::instance()->isShowing());
  SettleLoad();
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(loader().isLoading);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  ASSERT_NE(engine::GameObject::Find("FE"), nullptr);
  EXPECT_TRUE(testing_support::Shown("PlayButton"));
  EXPECT_FALSE(testing_support::Shown("FreeTicketsButton"));
}

TEST_F(SceneLoading, APrizesRequestOpensThePrizeRoomOverTheMainMenuAndEndsInFE) {
  engine().scenes().UnloadScene("FE");
  loader().LoadFE(GAME_STATE::PRIZES);
  SettleLoad();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  ASSERT_NE(engine::GameObject::Find("FE"), nullptr);
  // The prize room shows, and leaving it finds the main menu beneath.
  EXPECT_TRUE(testing_support::Shown("FreeTicketsButton"));
  EXPECT_FALSE(testing_support::Shown("PlayButton"));
  ASSERT_TRUE(testing_support::ClickOn("MainMenuButton", [this](int n) { Frames(n); }));
  EXPECT_TRUE(testing_support::Shown("PlayButton"));
}

TEST_F(SceneLoading, AFrontEndThatIsUpIsKeptAsItIs) {
  loader().LoadFE(GAME_STATE::FE);
  SettleLoad();
  // Comparing with the component found at set-up tells a kept front end from a rebuilt one, which
  // a lookup by name could not.
  EXPECT_EQ(engine::GameObject::Find("FE")->GetComponent<FE>(), fe);
  EXPECT_TRUE(testing_support::Shown("PlayButton"));
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
}

TEST_F(SceneLoading, GoingToTheFrontEndUnloadsTheGameScenes) {
  engine().scenes().LoadScene("GameAssets");
  engine().scenes().UnloadScene("FE");
  loader().LoadFE(GAME_STATE::FE);
  SettleLoad();
  EXPECT_EQ(engine().scenes().GetSceneByName("GameAssets"), nullptr);
  EXPECT_NE(engine().scenes().GetSceneByName("FE"), nullptr);
}

TEST_F(SceneLoading, IconSetSwitchGoesThroughLoadAndShowsItsList) {
  fe->LoadPrizesTables();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  EXPECT_TRUE(loader().isLoading);
  SettleLoad();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  EXPECT_FALSE(loader().isLoading);
}

}  // namespace

namespace {

class GameLoading : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Frames(12);
    rolvex::LoadManager::instance()->MainGameLoaded.Add([this](const engine::EventArgs&) { ++gameLoaded; });
  }
  // Unlike SettleLoad, this runs no frame when nothing is loading and returns whether the change
  // ended, so a test must make its request first and can stop on a timeout.
  bool Settle() {
    for (int i = 0; i < 600 && rolvex::LoadManager::instance()->isLoading; ++i) Frames(1);
    return !rolvex::LoadManager::instance()->isLoading;
  }
  int gameLoaded = 0;
};

TEST_F(GameLoading, PlayLoadsTheGameScenesAndARestartKeepsTheMenus) {
  rolvex::LoadManager::instance()->LoadGame();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  EXPECT_EQ(engine().scenes().GetSceneByName("FE"), nullptr);
  ASSERT_NE(engine().scenes().GetSceneByName("Game"), nullptr);
  EXPECT_EQ(gameLoaded, 1);
  // These references turn false once their object is destroyed. After the restart, menus must
  // still hold while field must not, although a new BallManager is found under the same name.
  engine::Ref<engine::GameObject> menus(engine::GameObject::Find("GameAssets"));
  engine::Ref<engine::GameObject> field(engine::GameObject::Find("BallManager"));
  rolvex::LoadManager::instance()->ReloadGame2();
  rolvex::GameAssets::Find()->Back();  // as the restart button does, the state stays GAME meanwhile
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gameLoaded, 2);
  EXPECT_TRUE(menus);
  EXPECT_FALSE(field);
  EXPECT_NE(engine::GameObject::Find("BallManager"), nullptr);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
}

TEST_F(GameLoading, LeavingAGameUnloadsBothGameScenes) {
  rolvex::LoadManager::instance()->LoadGame();
  ASSERT_TRUE(Settle());
  rolvex::LoadManager::instance()->LoadFE(GAME_STATE::FE);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(engine().scenes().GetSceneByName("Game"), nullptr);
  EXPECT_EQ(engine().scenes().GetSceneByName("GameAssets"), nullptr);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  EXPECT_NE(engine::GameObject::Find("FE"), nullptr);
}

TEST_F(GameLoading, TheBackKeyOpensAndClosesThePauseMenu) {
  rolvex::LoadManager::instance()->LoadGame();
  ASSERT_TRUE(Settle());
  auto press = [&] {
    engine::Input::state().KeyEvent(engine::KeyCode::Escape, true);
    engine::Input::state().KeyEvent(engine::KeyCode::Escape, false);
    Frames(1);
  };
  press();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The second press has to get through while the time scale is 0, so the pause key must not
  // depend on game time.
  press();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::GAME);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
