#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "ui/presenters/button_view_presenter.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"

namespace rolvex {

// The strip that shows the player's ticket total. Unlike the other panels it starts visible.
class CurrencyBarViewPresenter : public ViewPresenter {
 public:
  engine::Ref<ButtonViewPresenter> CurrencyBarButton;
  engine::Ref<LabelViewPresenter> NumTicketsText;

  void Show(bool show) override;
  void SetText(const std::string& value);
};

// The ticket total of the menus, shared by both scenes: it loads the common panel under the child
// "Canvas" of its object, fills it from the total, and follows every change of the total the
// screens around it announce (a redemption, a watched video).
class CurrencyBarController : public engine::Component {
 public:
  // The panel under "UI/Common/": the same bar in both editions; each scene places it where its
  // screens leave room (scene data).
  std::string panelName = "Panel_CurrencyBar";

  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  void SetNumTickets(int num);
  CurrencyBarViewPresenter* GetViewPresenter() const { return currencyBarViewPresenter.get(); }

  // Follows an event of `publisher` that announces a new total (a prize list's redemption); stops
  // at unload, or when the publisher is gone.
  void FollowTotal(engine::Component& publisher, engine::Event<const engine::EventArgs&>& changed);
  void OnRedeemedItem();
  void OnVideoRewarded();

 private:
  struct Followed {
    engine::Event<const engine::EventArgs&>* event;
    engine::Ref<engine::Component> owner;  // the event's owner; null once it is gone
    engine::Event<const engine::EventArgs&>::HandlerId id;
  };

  engine::Ref<CurrencyBarViewPresenter> currencyBarViewPresenter;
  engine::Ref<engine::Component> adInterstitial_;
  engine::Event<const engine::EventArgs&>::HandlerId videoRewardedId_ = 0;
  std::vector<Followed> followed_;
};

}  // namespace rolvex
