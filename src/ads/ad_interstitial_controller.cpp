#include "ads/ad_interstitial_controller.h"

#include <spdlog/spdlog.h>

#include "ads/ad_interstitial.h"
#include "ads/ad_interstitial_view_presenter.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/rendering.h"
#include "engine/resources.h"
#include "engine/ui/panel.h"
#include "online/analytics.h"
#include "online/online_settings.h"
#include "platform/platform.h"
#include "state/edition.h"
#include "state/game_state_manager.h"
#include "ui/presenters/panel_loading.h"

namespace rolvex {

void AdInterstitialController::Awake() {
  _instance = this;
  const bool classic = Edition::isClassic;
  const std::pair<Title, const char*> rows[] = {
      {Title::KLV, "Ads/KLV_CrossPromo_Interstitial"},
      {Title::OMB, "Ads/OMB_CrossPromo_Interstitial_GooglePlay_Creative_v00001"},
      {Title::RX, classic ? "Ads/RXAE_CrossPromo_Interstitial" : "Ads/RXB_CrossPromo_Interstitial"},
      {Title::PXRA, "Ads/PXRA_CrossPromo_Interstitial_FP"}};
  for (std::size_t i = 0; i < _interstitialInfo.size(); ++i) {
    const auto& [title, sprite] = rows[i];
    _interstitialInfo[i] = {TitleName(title), sprite, GetLink(title, MEDIUM_GAMEOVER), GetLink(title, MEDIUM_STARTUP)};
  }
  engine::Ref<AdInterstitialController> self(this);
  OnlineSettings::houseInterstitialLoader = [self] {
    if (AdInterstitialController* ads = self.get()) ads->StartRoutine(ads->LoadAdInterstitial());
  };
}

void AdInterstitialController::OnDestroy() {
  if (AdInterstitialViewPresenter* view = _adInterstitialViewPresenter.get()) {
    if (ButtonViewPresenter* ad = view->AdButton.get()) {
      ad->Clicked.Remove(adClickedId_);
      ad->Clicked.Remove(adClosedId_);
    }
    if (ButtonViewPresenter* close = view->CloseButton.get()) close->Clicked.Remove(closeClickedId_);
  }
  OnlineSettings::houseInterstitialLoader = nullptr;
  if (_instance == this) _instance = nullptr;
}

engine::Routine AdInterstitialController::LoadAdInterstitial() {
  if (_adInterstitialViewPresenter || _loading) co_return;
  // House ads belong to the phone editions; on the desktop the placement is still requested, as the
  // end of this loader would, and finds no house ad.
  if (platform::Platform::IsMobile()) {
    _loading = true;
    const std::string path = CommonPanelPath("Panel_AdInterstitial");
    auto request = engine::Resources::LoadAsync<engine::ui::PanelAsset>(path);
    while (!request->isDone()) co_await engine::NextFrame();
    engine::GameObject* copy = PlacePanel(request->asset, gameObject(), false);
    AdInterstitialViewPresenter* view = copy ? copy->GetComponent<AdInterstitialViewPresenter>() : nullptr;
    _loading = false;
    if (view) {
      _adInterstitialViewPresenter = engine::Ref<AdInterstitialViewPresenter>(view);
      // The picture opens its link and then closes the panel, in that order.
      if (ButtonViewPresenter* ad = view->AdButton.get()) {
        adClickedId_ = ad->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Ad(); });
        adClosedId_ = ad->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Close(); });
      }
      if (ButtonViewPresenter* close = view->CloseButton.get())
        closeClickedId_ = close->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Close(); });
      _index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_interstitialInfo.size())));
      co_await LoadNextAd();
    } else if (copy) {
      spdlog::error("{} has no AdInterstitialViewPresenter on its root", path);
    }
  }
  // The start-up ad belongs to the menus. A player who is already at the table when it is ready
  // (a quick tap on Play) would lose the first swipe to it, or open its link with that swipe: it
  // waits for the next time the menus are on screen.
  co_await engine::WaitUntil([] { return GameStateManager::GetGameState() == GAME_STATE::FE; });
  if (AdInterstitial* mediation = AdInterstitial::instance()) mediation->ShowAd(AdInterstitial::LOCATION::StartUp);
}

engine::Routine AdInterstitialController::LoadNextAd() {
  const std::size_t n = _interstitialInfo.size();
  auto isPexora = [&](std::size_t i) { return _interstitialInfo[i].name == PXRA_NAME; };
  _index = (_index + 1) % n;
  if (DisablePXRA() && isPexora(_index)) {
    _index = (_index + 1) % n;
  } else if (ForcePXRA()) {
    for (std::size_t steps = 0; steps < n && !isPexora(_index); ++steps) _index = (_index + 1) % n;
  }
  const std::uint64_t ticket = ++_pictureRequest;
  auto request = engine::Resources::LoadAsync<engine::Texture>(_interstitialInfo[_index].spritePath);
  while (!request->isDone()) co_await engine::NextFrame();
  if (ticket != _pictureRequest) co_return;
  AdInterstitialViewPresenter* view = _adInterstitialViewPresenter.get();
  ButtonViewPresenter* ad = view ? view->AdButton.get() : nullptr;
  if (!ad) co_return;
  if (!request->asset) spdlog::warn("House interstitial picture {} is missing", _interstitialInfo[_index].spritePath);
  ad->SetSprite(0, request->asset);
}

bool AdInterstitialController::Show(bool show) {
  AdInterstitialViewPresenter* view = _adInterstitialViewPresenter.get();
  if (!view) return false;
  view->Show(show);
  return true;
}

void AdInterstitialController::Ad() {
  const InterstitialInfo& info = _interstitialInfo[_index];
  Analytics::LogEvent("Ads", "Interstitial Click", info.name, 0);
  Analytics::LogAdCrossPromo("Interstitial", info.name);
  // The menu scene's root exists only in the front end; anywhere else the ad was shown in a game.
  const bool inMenus = engine::GameObject::Find("FE") != nullptr;
  platform::Platform::OpenURL(inMenus ? info.linkStartup : info.linkGameOver);
}

void AdInterstitialController::Close() {
  PlaySelectSound();
  Show(false);
  StartRoutine(LoadNextAd());
}

}  // namespace rolvex
