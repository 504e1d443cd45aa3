#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "flow/fe.h"
#include "flow/game_state_manager.h"
#include "flow/load_manager.h"
#include "support/game_fixture.h"
#include "ui/loading_controller.h"

namespace {

using rolvex::FE;
using rolvex::GAME_STATE;
using rolvex::GameStateManager;
using rolvex::LoadManager;

class SceneLoading : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Frames(12);  // start-up has brought the front end up
    ASSERT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
    fe = engine::GameObject::Find("FE")->GetComponent<FE>();
  }
  LoadManager& loader() { return *LoadManager::instance(); }
  FE* fe = nullptr;
};

TEST_F(SceneLoading, ARequestWhileAChangeRunsIsDropped) {
  engine().scenes().UnloadScene("FE");
  int loaded = 0;
  loader().FELoaded.Add([&](const engine::EventArgs&) { ++loaded; });
  loader().LoadFE(GAME_STATE::FE);
  loader().LoadFE(GAME_STATE::PRIZES);
  EXPECT_TRUE(loader().isLoading);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  EXPECT_TRUE(rolvex::LoadingController::instance()->isShowing());
  Frames(12);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(loader().isLoading);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  ASSERT_NE(engine::GameObject::Find("FE"), nullptr);
  auto* fresh = engine::GameObject::Find("FE")->GetComponent<FE>();
  EXPECT_EQ(fresh->views(), std::vector<FE::View>{FE::View::MainMenu});
}

TEST_F(SceneLoading, APrizesRequestOpensThePrizeRoomOverTheMainMenuAndEndsInFE) {
  engine().scenes().UnloadScene("FE");
  loader().LoadFE(GAME_STATE::PRIZES);
  Frames(12);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  ASSERT_NE(engine::GameObject::Find("FE"), nullptr);
  auto* fresh = engine::GameObject::Find("FE")->GetComponent<FE>();
  EXPECT_EQ(fresh->views(), (std::vector<FE::View>{FE::View::MainMenu, FE::View::Prizes}));
}

TEST_F(SceneLoading, AFrontEndThatIsUpIsKeptAsItIs) {
  loader().LoadFE(GAME_STATE::FE);
  Frames(12);
  EXPECT_EQ(engine::GameObject::Find("FE")->GetComponent<FE>(), fe);
  EXPECT_EQ(fe->views(), std::vector<FE::View>{FE::View::MainMenu});
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
}

TEST_F(SceneLoading, GoingToTheFrontEndUnloadsTheGameScenes) {
  engine().scenes().LoadScene("GameAssets");
  engine().scenes().UnloadScene("FE");
  loader().LoadFE(GAME_STATE::FE);
  Frames(12);
  EXPECT_EQ(engine().scenes().GetSceneByName("GameAssets"), nullptr);
  EXPECT_NE(engine().scenes().GetSceneByName("FE"), nullptr);
}

TEST_F(SceneLoading, IconSetSwitchGoesThroughLoadAndShowsItsList) {
  fe->LoadPrizesTables();
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::LOAD);
  EXPECT_TRUE(loader().isLoading);
  Frames(5);
  EXPECT_EQ(GameStateManager::GetGameState(), GAME_STATE::FE);
  EXPECT_FALSE(loader().isLoading);
  EXPECT_EQ(fe->views().back(), FE::View::PrizesTables);
}

}  // namespace
