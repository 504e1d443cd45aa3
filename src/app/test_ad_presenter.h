#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "platform/sandbox/sandbox_ads_sdk.h"
#include "ui/presenters/test_ad_view_presenter.h"

namespace app {

// Runs the sandbox's ads on the test-ad panel, on real time (the game may be frozen behind an ad):
// one full-screen ad at a time, later ones wait their turn. A rewarded video counts down its duration,
// reports the reward, and only then offers its close button; an interstitial can be closed at once.
class TestAdScreen : public engine::Component {
 public:
  using Showing = platform::SandboxAdPresenter::Showing;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Enqueue(Showing showing);
  void SetBannerVisible(bool visible);
  // The player pressed the close button.
  void OnCloseClicked();

  bool isShowingAd() const { return current_.has_value(); }
  rolvex::TestAdViewPresenter* view() const { return view_.get(); }

 private:
  void Begin();
  void UpdateCountdown();

  engine::Ref<rolvex::TestAdViewPresenter> view_;
  engine::Ref<rolvex::ButtonViewPresenter> closeButton_;
  std::uint64_t closeHandler_ = 0;
  std::deque<Showing> waiting_;
  std::optional<Showing> current_;
  double rewardAt_ = 0.0;
  bool rewardReported_ = false;
};

// The sandbox's presenter for the game window. Its overlay lives in the scene named at construction
// (the start scene, which is never unloaded, so an ad outlives the scene changes behind it). When the
// overlay cannot be made, the ads fall back to the timed presenter, so that none stays open for ever.
class TestAdPresenter final : public platform::SandboxAdPresenter {
 public:
  static constexpr int kSortingOrder = 1500;  // over the game's screens and the loading overlay

  explicit TestAdPresenter(std::string sceneName);

  void Present(Showing showing) override;
  void SetBannerVisible(const std::string& adUnit, bool visible) override;

  // The overlay, made on first use; null when it cannot be made.
  TestAdScreen* Screen();

 private:
  std::string sceneName_;
  engine::Ref<TestAdScreen> screen_;
  platform::TimedAdPresenter fallback_;
};

}  // namespace app
