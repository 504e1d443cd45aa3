#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/image_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

class FrontEndNavigation;

// The rate-game panel: thanks, five stars, and the rate and no buttons.
class RateGameViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundBlackImage;
  engine::Ref<ImageViewPresenter> BlockerBottomImage;
  engine::Ref<ImageViewPresenter> BlockerTopImage;
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> BottomMenuImage;
  engine::Ref<LabelViewPresenter> TitleText;
  engine::Ref<ImageViewPresenter> Star1Image;
  engine::Ref<ImageViewPresenter> Star2Image;
  engine::Ref<ImageViewPresenter> Star3Image;
  engine::Ref<ImageViewPresenter> Star4Image;
  engine::Ref<ImageViewPresenter> Star5Image;
  engine::Ref<LabelViewPresenter> Description1Text;
  engine::Ref<LabelViewPresenter> Description2Text;
  engine::Ref<ButtonViewPresenter> RateButton;
  engine::Ref<ButtonViewPresenter> NoButton;
  engine::Ref<engine::ui::UiParticleEmitter> Particles;  // optional

  void Show(bool show) override;
};

// The rate-game screen of either scene. Rating writes "RatedGameVersion" first (so the menu stops
// offering the button whatever happens next), then opens the store page; both buttons then go
// back. Each scene's variant says what going back means there; the in-game hub derives its own.
class RateGameController : public engine::Component {
 public:
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  RateGameViewPresenter* GetViewPresenter() const { return rateGameViewPresenter.get(); }

  void RateGame();
  // Base: the select sound.
  virtual void Back();

  // The store page of the game on Android, from the build settings.
  static std::string StorePageUrl();

 private:
  engine::Ref<RateGameViewPresenter> rateGameViewPresenter;
  std::uint64_t rateId_ = 0, rateBackId_ = 0, noBackId_ = 0;
};

// The front end's rate screen: back to the main menu, which is set up again.
class RateGameFEController : public RateGameController {
 public:
  void Awake() override;
  void Back() override;

 private:
  FrontEndNavigation* fe() const;
  engine::Ref<engine::Component> fe_;
};

}  // namespace rolvex
