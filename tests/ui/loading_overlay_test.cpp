#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/draw_list_source.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "support/game_fixture.h"
#include "ui/screens/loading_controller.h"

namespace {

using rolvex::LoadingController;

// The real start scene: the overlay is its panel under the "LoadingController" object.
class LoadingOverlay : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Frames(12);  // start-up has brought the front end up and the overlay down
    overlay = LoadingController::instance();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->viewPresenter(), nullptr);
  }
  int LitDots() const {
    int lit = 0;
    for (auto& dot : overlay->viewPresenter()->DotImages) lit += dot->GetAlpha() == 1.0f ? 1 : 0;
    return lit;
  }
  float ArrowAlpha() const { return overlay->viewPresenter()->DownArrowImage->GetAlpha(); }
  // One frame a little longer than a tick, so each frame ticks once.
  void Tick() { engine().RunFrame(overlay->cycleTime + 0.01f); }

  LoadingController* overlay = nullptr;
};

TEST_F(LoadingOverlay, DotsLightOneByOneThenTheArrowThenAllFallBackOnRealTime) {
  ASSERT_EQ(overlay->viewPresenter()->DotImages.size(), 3u);
  EXPECT_FALSE(overlay->isShowing());
  overlay->ShowLoading(true);
  EXPECT_TRUE(overlay->isShowing());
  EXPECT_EQ(LitDots(), 0);
  EXPECT_FLOAT_EQ(overlay->viewPresenter()->DotImages[0]->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(ArrowAlpha(), 0.5f);

  engine::Time::SetTimeScale(0.0f);  // a frozen game does not stop the cycle
  const struct {
    int dots;
    float arrow;
  } ticks[] = {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {3, 1.0f}, {0, 0.5f}, {0, 0.5f}, {1, 0.5f}};
  for (std::size_t i = 0; i < std::size(ticks); ++i) {
    Tick();
    EXPECT_EQ(LitDots(), ticks[i].dots) << "tick " << i + 1;
    EXPECT_FLOAT_EQ(ArrowAlpha(), ticks[i].arrow) << "tick " << i + 1;
  }
  // Between ticks nothing moves.
  engine().RunFrame(overlay->cycleTime * 0.5f);
  EXPECT_EQ(LitDots(), 1);
  engine::Time::SetTimeScale(1.0f);

  overlay->ShowLoading(false);
  Tick();
  EXPECT_EQ(LitDots(), 0);
  EXPECT_FALSE(overlay->viewPresenter()->DownArrowImage->IsVisible());
}

TEST_F(LoadingOverlay, ASceneChangeCoversTheScreenAndHoldsBackInputUntilItEnds) {
  auto& events = engine::ui::EventSystem::Get();
  EXPECT_EQ(events.Raycast({320, 480}), nullptr);
  std::vector<engine::UiQuad> quads;
  engine::ui::CollectDrawList(quads, 640, 960);
  EXPECT_TRUE(quads.empty());

  rolvex::LoadManager::instance()->LoadGame();
  EXPECT_TRUE(overlay->isShowing());
  Frames(1);
  EXPECT_NE(events.Raycast({320, 480}), nullptr);
  engine::ui::CollectDrawList(quads, 640, 960);
  ASSERT_FALSE(quads.empty());
  // The black background covers the whole window first.
  EXPECT_EQ(quads[0].rect, glm::vec4(0, 0, 640, 960));
  EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 0, 1));

  for (int i = 0; i < 120 && overlay->isShowing(); ++i) Frames(1);
  EXPECT_FALSE(overlay->isShowing());
  EXPECT_EQ(rolvex::GameStateManager::GetGameState(), rolvex::GAME_STATE::GAME);
  EXPECT_EQ(events.Raycast({320, 480}), nullptr);
}

}  // namespace
