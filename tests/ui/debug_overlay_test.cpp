#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "support/engine_fixture.h"
#include "ui/screens/debug_controller.h"
#include "ui/screens/fps_counter.h"
#include "ui/presenters/presenter_registry.h"

namespace {

using rolvex::DebugController;
using rolvex::FPSCounter;

// The overlay as the window attaches it, on a clock driven in exact binary steps.
class DebugOverlay : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    rolvex::RegisterPresenters();
    LoadScene("DebugTest", [this](engine::Scene&) { overlay = rolvex::CreateDebugOverlay(); });
    updates = engine::Subscription<>(FPSCounter::onFPSUpdate, [this] { ++updateCount; });
  }

  DebugController* controller() { return overlay->GetComponent<DebugController>(); }
  rolvex::LabelViewPresenter* label() { return controller()->debugFpsViewPresenter->FPSText.get(); }
  // Runs frames of `dt` real seconds until the next measurement; false when none came in `limit`.
  bool NextUpdate(float dt, int limit = 1000) {
    const int before = updateCount;
    for (int i = 0; i < limit && updateCount == before; ++i) Frames(1, dt);
    return updateCount > before;
  }
  void PressF3() {
    engine().Service<engine::InputState>().KeyEvent(engine::KeyCode::F3, true);
    Frames(1);
    engine().Service<engine::InputState>().KeyEvent(engine::KeyCode::F3, false);
    Frames(1);
  }

  engine::GameObject* overlay = nullptr;
  engine::Subscription<> updates;
  int updateCount = 0;
};

TEST_F(DebugOverlay, MeasuresTwiceASecondAndWritesTheRateIntoTheLabel) {
  ASSERT_NE(controller()->debugFpsViewPresenter.get(), nullptr);
  ASSERT_TRUE(NextUpdate(0.125f));
  EXPECT_EQ(FPSCounter::FramesPerSec(), 8);
  EXPECT_EQ(label()->GetText(), "8 fps");

  // Two seconds of game time at a faster rate: four measurements, the label follows.
  updateCount = 0;
  Frames(64, 1.0f / 32.0f);
  EXPECT_EQ(updateCount, 4);
  EXPECT_EQ(FPSCounter::FramesPerSec(), 32);
  EXPECT_EQ(label()->GetText(), "32 fps");
}

TEST_F(DebugOverlay, StoppedGameTimeFreezesTheReadOutAndTheNextValueCoversTheStop) {
  ASSERT_TRUE(NextUpdate(0.125f));
  ASSERT_EQ(FPSCounter::FramesPerSec(), 8);
  // The measurement starts over right after its report: 40 frames over 10 s with the game stopped...
  engine::Time::SetTimeScale(0.0f);
  updateCount = 0;
  Frames(40, 0.25f);
  EXPECT_EQ(updateCount, 0);
  EXPECT_EQ(label()->GetText(), "8 fps");
  // ...then half a second of play at 8 fps: 44 frames in 10.5 s.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(NextUpdate(0.125f));
  EXPECT_EQ(FPSCounter::FramesPerSec(), 4);
  EXPECT_EQ(label()->GetText(), "4 fps");
}

TEST_F(DebugOverlay, F3TogglesTheLabelWhichStartsHidden) {
  Frames(1);
  EXPECT_FALSE(controller()->showing);
  EXPECT_FALSE(label()->IsVisible());
  auto* group = label()->GetComponent<engine::ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);

  PressF3();
  EXPECT_TRUE(label()->IsVisible());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FALSE(group->blocksRaycasts) << "the read-out never takes the game's input";

  PressF3();
  EXPECT_FALSE(label()->IsVisible());
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(DebugOverlay, WithoutALabelMeasurementsAreIgnoredAndAGoneControllerIsUnsubscribed) {
  const std::size_t handlers = FPSCounter::onFPSUpdate.HandlerCount();
  engine::GameObject* bare = nullptr;
  LoadScene("Bare", [&](engine::Scene&) {
    bare = engine::GameObject::Create("Bare");
    bare->AddComponent<FPSCounter>();
  });
  engine::DestroyImmediate(overlay);
  overlay = nullptr;
  EXPECT_EQ(FPSCounter::onFPSUpdate.HandlerCount(), handlers - 1);

  auto* lone = bare->AddComponent<DebugController>();
  EXPECT_EQ(lone->debugFpsViewPresenter.get(), nullptr);
  EXPECT_TRUE(NextUpdate(0.125f));
  engine::DestroyImmediate(bare);
  EXPECT_EQ(FPSCounter::onFPSUpdate.HandlerCount(), handlers - 1);
}

}  // namespace
