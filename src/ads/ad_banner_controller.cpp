/*
 * Rotates the house banners on a timer and turns a tap into a link to the promoted title. Awake
 * leaves a loader with OnlineSettings; that routine places the panel, lists its buttons in
 * rotation order and picks a random start. From then on Update compares real time with a deadline
 * and lets Advance move to the next banner, while ShowAdBanners switches the strip on or off. They
 * share index, the position in the list, and an empty list means that the panel is not ready.
 */
#include "ads/ad_banner_controller.h"

#include <spdlog/spdlog.h>

#include "ads/ad_banner_view_presenter.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/panel.h"
#include "online/analytics.h"
#include "online/online_settings.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "state/banner_room.h"
#include "state/edition.h"
#include "ui/presenters/panel_loading.h"

namespace rolvex {

namespace {
bool BannersInUse() { return platform::Platform::prefs().GetInt(prefkeys::kUseAdmobBanner, 1) != 0; }
}  // namespace

void AdBannerController::Awake() {
  _instance = this;
  // The loader holds a Ref and looks it up when called, so it does nothing once this component is
  // gone.
  engine::Ref<AdBannerController> self(this);
  OnlineSettings::houseBannerLoader = [self] {
    if (AdBannerController* banner = self.get()) banner->StartRoutine(banner->LoadAdBanners());
  };
}

void AdBannerController::Start() {
  // Both flags are read once, so a preference changed later does not reach this instance's
  // rotation.
  _disablePXRA = DisablePXRA();
  _forcePXRA = ForcePXRA();
}

void AdBannerController::OnDestroy() {
  // The click handlers capture this, so they must come off any button that outlives the
  // controller.
  for (Banner& banner : _adBanners)
    if (ButtonViewPresenter* button = banner.button.get()) button->Clicked.Remove(banner.clickedId);
  _adBanners.clear();
  BannerRoom::SetHouseShown(false);
  OnlineSettings::houseBannerLoader = nullptr;
  if (_instance == this) _instance = nullptr;
}

engine::Routine AdBannerController::LoadAdBanners() {
  // House ads belong to the phone editions: a desktop run has no banner strip.
  if (!platform::Platform::IsMobile()) co_return;
  if (!_adBannerViewPresenter && !_loading) {
    _loading = true;
    const std::string path = EditionPanelPath(Edition::isClassic ? "Panel_AdBanner_RXB" : "Panel_AdBanner_RXAE");
    auto request = engine::Resources::LoadAsync<engine::ui::PanelAsset>(path);
    while (!request->isDone()) co_await engine::NextFrame();
    engine::GameObject* copy = PlacePanel(request->asset, gameObject(), false);
    AdBannerViewPresenter* view = copy ? copy->GetComponent<AdBannerViewPresenter>() : nullptr;
    _loading = false;
    if (!view) {
      if (copy) spdlog::error("{} has no AdBannerViewPresenter on its root", path);
      co_return;
    }
    // The panel takes its initial look in its first frame; the rotation starts after it.
    co_await engine::NextFrame();
    _adBannerViewPresenter = engine::Ref<AdBannerViewPresenter>(view);
    const std::pair<Title, engine::Ref<ButtonViewPresenter>> order[] = {
        {Title::KLV, view->AdBannerKLVButton},
        {Title::RX, view->AdBannerRXButton},
        {Title::OMB, view->AdBannerOmbrikButton},
        {Title::PXRA, view->AdBannerPXRAButton}};
    for (const auto& [title, button] : order) {
      Banner banner{title, button, 0};
      // An absent button still takes its place in the list; ShowBanner then does nothing on its
      // turn.
      if (ButtonViewPresenter* b = button.get())
        banner.clickedId = b->Clicked.Add([this, t = title](ViewPresenter*, const engine::EventArgs&) { Click(t); });
      _adBanners.push_back(banner);
    }
    index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_adBanners.size())));
  }
  if (BannersInUse()) ShowAdBanners(true);
  // A deadline of now makes the next Update with a later clock call Advance, which applies the
  // PXRA flags that the random start ignored.
  _time = engine::Time::realtimeSinceStartup();
}

void AdBannerController::Update() {
  if (!_adBannerViewPresenter || _adBanners.empty()) return;
  const double now = engine::Time::realtimeSinceStartup();
  if (now <= _time) return;
  Advance();
  // With cycleTime at 8, a change at 20 s sets the next one for just after 28 s.
  _time = now + cycleTime;
}

void AdBannerController::Advance() {
  const std::size_t n = _adBanners.size();
  auto isPXRA = [&](std::size_t i) { return _adBanners[i].title == Title::PXRA; };
  // A forced PXRA banner comes round to itself below, so it is left visible.
  if (!(_forcePXRA && isPXRA(index))) ShowBanner(index, false);
  index = (index + 1) % n;
  // Steps over PXRA: from OMB at 2 the index lands on 3 and moves on to KLV at 0.
  if (_disablePXRA && isPXRA(index)) {
    index = (index + 1) % n;
  } else if (_forcePXRA) {
    for (std::size_t steps = 0; steps < n && !isPXRA(index); ++steps) index = (index + 1) % n;
  }
  if (_adBannersEnabled) ShowBanner(index, true);
}

void AdBannerController::ShowBanner(std::size_t i, bool show) {
  if (i >= _adBanners.size()) return;
  if (ButtonViewPresenter* button = _adBanners[i].button.get()) button->Show(show);
}

void AdBannerController::ShowAdBanners(bool show) {
  if (BannersInUse()) {
    _adBannersEnabled = show;
    if (!_adBanners.empty()) {
      // Hiding all of them first leaves at most the one at index on show, whichever was visible
      // before.
      for (std::size_t i = 0; i < _adBanners.size(); ++i) ShowBanner(i, false);
      ShowBanner(index, show);
    }
  } else {
    _adBannersEnabled = false;
    if (AdBannerViewPresenter* view = _adBannerViewPresenter.get()) view->Show(false);
  }
  // The strip covers the top of the screen like a network banner; panels make room for it.
  BannerRoom::SetHouseShown(_adBannersEnabled && !_adBanners.empty());
}

AdController::Title AdBannerController::currentTitle() const {
  return index < _adBanners.size() ? _adBanners[index].title : Title::KLV;
}

void AdBannerController::KLV() { Click(Title::KLV); }
void AdBannerController::Rolvex() { Click(Title::RX); }
void AdBannerController::Ombrik() { Click(Title::OMB); }
void AdBannerController::Pexora() { Click(Title::PXRA); }

void AdBannerController::Click(Title title) {
  PlaySelectSound();
  const std::string link = GetLink(title, MEDIUM);
  TrackClickScreen();
  Analytics::LogEvent("Ads", ANALYTIC_ACTION, TitleName(title), 0);
  Analytics::LogAdCrossPromo(MEDIUM, TitleName(title));
  // The link opens last, so the click is logged before the player is sent out of the game.
  platform::Platform::OpenURL(link);
}

}  // namespace rolvex
