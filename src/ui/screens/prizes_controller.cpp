/*
 * Runs the prize room's main panel: loads it, connects its buttons to the front end's navigation
 * and keeps the ticket total on it current. LoadAssets makes the connections and keeps the ids by
 * which UnloadAssets removes them, so a connection added to one needs its counterpart in the
 * other. The button handlers act only while the front end reports a menu state. The total is
 * written by SetNumTickets, which LoadAssets ties to rewarded videos and to redemptions in the
 * lists.
 */
#include "ui/screens/prizes_controller.h"

#include "ads/ad_interstitial.h"
#include "engine/game_object.h"
#include "engine/ui/number_format.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "state/select_sound.h"
#include "services/achievements.h"
#include "ui/screens/front_end_navigation.h"
#include "ui/screens/prizes_items_controller.h"
#include "ui/screens/screen_panel.h"

namespace rolvex {

// Particles is an emitter, not a presenter, so it is enabled or disabled directly while the other
// elements go through ShowIfPresent.
void PrizesViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(BackgroundImage, show);
  ShowIfPresent(BlockerBottomImage, show);
  ShowIfPresent(BlockerTopImage, show);
  ShowIfPresent(LogoBackgroundImage, show);
  ShowIfPresent(TitleImage, show);
  ShowIfPresent(LineImage, show);
  ShowIfPresent(BallsButton, show);
  ShowIfPresent(TablesButton, show);
  ShowIfPresent(PrizesButton, show);
  ShowIfPresent(FreeTicketsButton, show);
  ShowIfPresent(BottomMenuImage, show);
  ShowIfPresent(DividerImage, show);
  ShowIfPresent(MainMenuButton, show);
  ShowIfPresent(NumTicketsText, show);
  if (auto* particles = Particles.get()) particles->SetEnabled(show);
}

void PrizesController::Awake() {
  // The navigation is kept as a component reference, and fe() casts it back at each use. With no
  // navigation among the parents fe() gives null and the buttons do nothing.
  if (auto* nav = FindInParents<FrontEndNavigation>(transform()))
    fe_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(nav));
}

void PrizesController::OnDestroy() { UnloadAssets(); }

FrontEndNavigation* PrizesController::fe() const { return dynamic_cast<FrontEndNavigation*>(fe_.get()); }

engine::Routine PrizesController::LoadAssets() {
  co_await LoadScreenPanel(EditionPanelPath("Panel_Prizes"), gameObject(), true, prizesViewPresenter);
  PrizesViewPresenter* view = prizesViewPresenter.get();
  // Without a panel the routine ends before any connection is made, including those to the ads and
  // the lists.
  if (!view) co_return;
  // Adapts a handler without parameters to the Clicked signature by dropping the sender and the
  // arguments.
  auto click = [](auto handler) { return [handler](ViewPresenter*, const engine::EventArgs&) { handler(); }; };
  if (auto* b = view->BallsButton.get()) ballsId_ = b->Clicked.Add(click([this] { Balls(); }));
  if (auto* b = view->TablesButton.get()) tablesId_ = b->Clicked.Add(click([this] { Tables(); }));
  if (auto* b = view->PrizesButton.get()) prizesId_ = b->Clicked.Add(click([this] { Prizes(); }));
  if (auto* b = view->FreeTicketsButton.get()) freeId_ = b->Clicked.Add(click([this] { FreeTickets(); }));
  if (auto* b = view->MainMenuButton.get()) backId_ = b->Clicked.Add(click([this] { Back(); }));
  if (AdInterstitial* ads = AdInterstitial::instance()) {
    // Kept so that UnloadAssets removes the handler from the object it was added to, without
    // asking for the instance again.
    adInterstitial_ = engine::Ref<engine::Component>(ads);
    videoId_ = ads->VideoRewarded.Add([this](const engine::EventArgs&) { SetNumTickets(ScoreManager::myTotalTickets); });
  }
  // A redemption in any list: the room shows the new total and the prize achievements are checked.
  for (auto* list : gameObject().GetComponents<PrizesItemsController>()) {
    const auto id = list->RedeemedItem.Add([this](const engine::EventArgs&) {
      SetNumTickets(ScoreManager::myTotalTickets);
      Achievements::CheckPrizes();
    });
    // Each list has its own event, so the id is stored beside the list that issued it.
    lists_.push_back({engine::Ref<engine::Component>(list), id});
  }
}

// May run twice, once by request and again from OnDestroy. The first run leaves empty references,
// no lists and zero ids, so the second finds nothing to remove.
void PrizesController::UnloadAssets() {
  if (PrizesViewPresenter* view = prizesViewPresenter.get()) {
    if (auto* b = view->BallsButton.get()) b->Clicked.Remove(ballsId_);
    if (auto* b = view->TablesButton.get()) b->Clicked.Remove(tablesId_);
    if (auto* b = view->PrizesButton.get()) b->Clicked.Remove(prizesId_);
    if (auto* b = view->FreeTicketsButton.get()) b->Clicked.Remove(freeId_);
    if (auto* b = view->MainMenuButton.get()) b->Clicked.Remove(backId_);
  }
  if (auto* ads = dynamic_cast<AdInterstitial*>(adInterstitial_.get())) ads->VideoRewarded.Remove(videoId_);
  adInterstitial_.reset();
  for (const ListFollow& f : lists_)
    if (auto* list = dynamic_cast<PrizesItemsController*>(f.list.get())) list->RedeemedItem.Remove(f.id);
  lists_.clear();
  ballsId_ = tablesId_ = prizesId_ = freeId_ = backId_ = videoId_ = 0;
  prizesViewPresenter.reset();
}

void PrizesController::SetNumTickets(int num) {
  PrizesViewPresenter* view = prizesViewPresenter.get();
  // A total that arrives while no panel is loaded is dropped, not remembered.
  if (view && view->NumTicketsText) view->NumTicketsText->SetText(engine::ui::FormatN0(num));
}

void PrizesController::Balls() {
  // The state is tested before the sound, so a tap outside the menu state is silent as well as
  // without effect.
  if (FrontEndNavigation* nav = fe(); nav && nav->IsMenuState()) {
    SelectSound::Play();
    nav->LoadPrizesBalls();
  }
}

void PrizesController::Tables() {
  if (FrontEndNavigation* nav = fe(); nav && nav->IsMenuState()) {
    SelectSound::Play();
    nav->LoadPrizesTables();
  }
}

void PrizesController::Prizes() {
  if (FrontEndNavigation* nav = fe(); nav && nav->IsMenuState()) {
    SelectSound::Play();
    nav->LoadPrizesPrizes();
  }
}

void PrizesController::FreeTickets() {
  FrontEndNavigation* nav = fe();
  if (!nav || !nav->IsMenuState()) return;
  SelectSound::Play();
  if (platform::Platform::IsAndroid()) Analytics::TrackScreen("[Android] RXAE - Prizes Menu");
  else if (platform::Platform::IsIPhone()) Analytics::TrackScreen("[iOS] RXAE - Prizes Menu");
  Analytics::LogEvent("Incentivized_Ads", "Click", "", 0);
  // The stored reward is used, with the built-in amount as its fallback. It is only logged here:
  // no tickets are added, and the shown total changes when VideoRewarded fires.
  const int reward =
      platform::Platform::prefs().GetInt(AdInterstitial::FREE_TICKETS_VIDEO_REWARD_KEY, AdInterstitial::freeTicketsVideoReward);
  Analytics::LogAdReward("PrizesMainMenu", "Tickets", "Fixed ticket reward", reward);
  if (AdInterstitial* ads = AdInterstitial::instance()) ads->ShowAd(AdInterstitial::LOCATION::FreeTicketsVideo);
}

void PrizesController::Back() {
  FrontEndNavigation* nav = fe();
  if (!nav || !nav->IsMenuState()) return;
  SelectSound::Play();
  nav->Back();
}

}  // namespace rolvex
