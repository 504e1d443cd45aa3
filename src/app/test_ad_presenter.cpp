/*
 * Shows ads as an overlay in the game window and reports reward and close through the callbacks
 * each ad carries. TestAdPresenter builds the overlay when first needed and hands ads to
 * TestAdScreen, which queues them. Begin takes the next ad, Update runs a rewarded ad's countdown,
 * and the close button ends the ad and starts the one after it.
 */
#include "app/test_ad_presenter.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "ui/presenters/panel_loading.h"

namespace app {

namespace {
double Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

void TestAdScreen::Awake() {
  view_ = engine::Ref<rolvex::TestAdViewPresenter>(gameObject().GetComponentInChildren<rolvex::TestAdViewPresenter>(true));
  rolvex::TestAdViewPresenter* view = view_.get();
  if (!view) {
    spdlog::error("The test-ad overlay has no TestAdViewPresenter");
    return;
  }
  closeButton_ = view->CloseButton;
  if (rolvex::ButtonViewPresenter* close = closeButton_.get())
    closeHandler_ = close->Clicked.Add([this](rolvex::ViewPresenter*, const engine::EventArgs&) { OnCloseClicked(); });
  view->Show(false);
  view->ShowBanner(false);
}

void TestAdScreen::OnDestroy() {
  if (rolvex::ButtonViewPresenter* close = closeButton_.get()) close->Clicked.Remove(closeHandler_);
}

void TestAdScreen::Enqueue(Showing showing) {
  waiting_.push_back(std::move(showing));
  if (!current_) Begin();
}

void TestAdScreen::SetBannerVisible(bool visible) {
  if (rolvex::TestAdViewPresenter* view = view_.get()) view->ShowBanner(visible);
}

void TestAdScreen::Begin() {
  if (waiting_.empty()) return;
  current_ = std::move(waiting_.front());
  waiting_.pop_front();
  const bool rewarded = current_->kind == Showing::Kind::Rewarded;
  // A negative duration counts as zero, and a rewarded ad then earns its reward from within Begin.
  rewardAt_ = Now() + std::max(0.0f, current_->durationSeconds);
  rewardReported_ = false;
  if (rolvex::TestAdViewPresenter* view = view_.get()) {
    view->SetAd(rewarded ? "Rewarded video" : "Interstitial", current_->adUnit);
    view->SetCountdown("");
    view->ShowCloseButton(!rewarded);
    view->Show(true);
  }
  if (rewarded) UpdateCountdown();
}

void TestAdScreen::Update() {
  if (current_ && current_->kind == Showing::Kind::Rewarded && !rewardReported_) UpdateCountdown();
}

void TestAdScreen::UpdateCountdown() {
  const double remaining = rewardAt_ - Now();
  rolvex::TestAdViewPresenter* view = view_.get();
  if (remaining > 0.0) {
    // Rounded up: 4.2 seconds left reads 5 and the last fraction reads 1, so 0 is never shown.
    if (view) view->SetCountdown("Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))));
    return;
  }
  // This flag keeps Update from coming back here, so the reward is reported once per ad.
  rewardReported_ = true;
  if (view) {
    view->SetCountdown("Reward earned");
    view->ShowCloseButton(true);
  }
  // The reward is reported before the close, as the ads SDK does; the handler may run game code.
  if (current_->earnReward) current_->earnReward();
}

void TestAdScreen::OnCloseClicked() {
  if (!current_) return;
  // A rewarded video offers no close before its reward; a stray call must not skip it.
  if (current_->kind == Showing::Kind::Rewarded && !rewardReported_) return;
  // The ad is moved out and current_ emptied before the callback, so a close handler that enqueues
  // another ad can start one right away.
  Showing closing = std::move(*current_);
  current_.reset();
  if (rolvex::TestAdViewPresenter* view = view_.get()) view->Show(false);
  if (closing.close) closing.close();
  // When the handler has already started an ad, a second Begin would overwrite it and its close
  // would never be called.
  if (!current_) Begin();
}

TestAdPresenter::TestAdPresenter(std::string sceneName) : sceneName_(std::move(sceneName)) {}

TestAdScreen* TestAdPresenter::Screen() {
  if (TestAdScreen* screen = screen_.get()) return screen;
  engine::Engine* running = engine::Engine::TryGet();
  if (!running) return nullptr;
  auto panel = engine::ui::LoadPanel(rolvex::CommonPanelPath("Panel_TestAd"));
  if (!panel) return nullptr;
  engine::SceneManager& scenes = running->scenes();
  engine::Scene* home = scenes.GetSceneByName(sceneName_);
  if (!home) {
    spdlog::error("No scene \"{}\" for the test ads", sceneName_);
    return nullptr;
  }
  engine::Scene* active = scenes.activeScene();
  // Create is given no scene, so the home scene is made active around it and the previous one
  // restored before any early return.
  scenes.SetActiveScene(home);
  engine::GameObject* root = engine::GameObject::Create("TestAds");
  scenes.SetActiveScene(active);
  if (!root) return nullptr;
  root->AddComponent<engine::ui::RectTransform>();
  root->AddComponent<engine::ui::Canvas>()->sortingOrder = kSortingOrder;
  // The panel goes in before the component, because Awake searches the children for the view.
  TestAdScreen* screen = panel->Instantiate(&root->transform()) ? root->AddComponent<TestAdScreen>() : nullptr;
  if (!screen || !screen->view()) {
    engine::Destroy(root);
    return nullptr;
  }
  screen_ = engine::Ref<TestAdScreen>(screen);
  return screen;
}

void TestAdPresenter::Present(Showing showing) {
  if (TestAdScreen* screen = Screen()) {
    screen->Enqueue(std::move(showing));
    return;
  }
  spdlog::warn("The test ad cannot be shown in the window; it closes by itself");
  fallback_.Present(std::move(showing));
}

void TestAdPresenter::SetBannerVisible(const std::string& adUnit, bool visible) {
  // The ad unit is not used: one banner serves them all. Even a request to hide builds the overlay
  // if there is none yet.
  if (TestAdScreen* screen = Screen()) screen->SetBannerVisible(visible);
}

}  // namespace app
