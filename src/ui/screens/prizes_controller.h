#pragma once

#include <cstdint>
#include <vector>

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

// The prize room's main panel. Every element but the way back is optional, so the room works with
// the parts a panel file has.
class PrizesViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ImageViewPresenter> BackgroundImage;
  engine::Ref<ImageViewPresenter> BlockerBottomImage;
  engine::Ref<ImageViewPresenter> BlockerTopImage;
  engine::Ref<ImageViewPresenter> LogoBackgroundImage;
  engine::Ref<ImageViewPresenter> TitleImage;
  engine::Ref<ImageViewPresenter> LineImage;
  engine::Ref<ButtonViewPresenter> BallsButton;
  engine::Ref<ButtonViewPresenter> TablesButton;
  engine::Ref<ButtonViewPresenter> PrizesButton;
  engine::Ref<ButtonViewPresenter> FreeTicketsButton;
  engine::Ref<ImageViewPresenter> BottomMenuImage;
  engine::Ref<ImageViewPresenter> DividerImage;
  engine::Ref<ButtonViewPresenter> MainMenuButton;
  engine::Ref<LabelViewPresenter> NumTicketsText;
  engine::Ref<engine::ui::UiParticleEmitter> Particles;

  void Show(bool show) override;
};

// The prize room's main screen: the three lists, free tickets, and the way back to the main menu.
// The lists open through the front end, which loads their icons first.
class PrizesController : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  PrizesViewPresenter* GetViewPresenter() const { return prizesViewPresenter.get(); }

  void SetNumTickets(int num);
  void Balls();
  void Tables();
  void Prizes();
  void FreeTickets();
  void Back();

 private:
  FrontEndNavigation* fe() const;

  engine::Ref<engine::Component> fe_;
  engine::Ref<PrizesViewPresenter> prizesViewPresenter;
  engine::Ref<engine::Component> adInterstitial_;
  struct ListFollow {
    engine::Ref<engine::Component> list;
    std::uint64_t id = 0;
  };
  std::vector<ListFollow> lists_;
  std::uint64_t ballsId_ = 0, tablesId_ = 0, prizesId_ = 0, freeId_ = 0, backId_ = 0, videoId_ = 0;
};

}  // namespace rolvex
