/*
 * Shows the ticket total from ScoreManager and refreshes it when something announces a change.
 * LoadAssets loads the panel, subscribes to the rewarded-video event and to the prize lists on the
 * same object, then fills in the number; UnloadAssets undoes all of it. The handlers take no
 * amount from the announcement: each rereads the shared total. Unload before loading again, or the
 * first video subscription's id is overwritten and can no longer be removed.
 */
#include "ui/screens/currency_bar.h"

#include "ads/ad_interstitial.h"
#include "engine/ui/number_format.h"
#include "gameplay/score_manager.h"
#include "ui/screens/prizes_items_controller.h"
#include "ui/screens/screen_panel.h"

namespace rolvex {

void CurrencyBarViewPresenter::Show(bool show) {
  _isVisible = show;
  ShowIfPresent(CurrencyBarButton, show);
  ShowIfPresent(NumTicketsText, show);
}

void CurrencyBarViewPresenter::SetText(const std::string& value) {
  if (LabelViewPresenter* text = NumTicketsText.get()) text->SetText(value);
}

void CurrencyBarController::OnDestroy() { UnloadAssets(); }

engine::Routine CurrencyBarController::LoadAssets() {
  co_await LoadScreenPanel(CommonPanelPath(panelName), gameObject(), false, currencyBarViewPresenter,
                           /*startHidden=*/false);
  if (AdInterstitial* ads = AdInterstitial::instance()) {
    adInterstitial_ = engine::Ref<engine::Component>(ads);
    videoRewardedId_ = ads->VideoRewarded.Add([this](const engine::EventArgs&) { OnVideoRewarded(); });
  }
  for (auto* list : gameObject().GetComponents<PrizesItemsController>()) FollowTotal(*list, list->RedeemedItem);
  // Filled last, so a total that changed while the panel was loading is picked up.
  SetNumTickets(ScoreManager::myTotalTickets);
}

void CurrencyBarController::UnloadAssets() {
  if (auto* ads = dynamic_cast<AdInterstitial*>(adInterstitial_.get())) ads->VideoRewarded.Remove(videoRewardedId_);
  adInterstitial_.reset();
  videoRewardedId_ = 0;
  // The event pointer is raw and belongs to its owner, so it may be followed only while the owner
  // reference is still set.
  for (const Followed& f : followed_)
    if (f.owner) f.event->Remove(f.id);
  followed_.clear();
  currencyBarViewPresenter.reset();
}

void CurrencyBarController::FollowTotal(engine::Component& publisher,
                                        engine::Event<const engine::EventArgs&>& changed) {
  followed_.push_back({&changed, engine::Ref<engine::Component>(&publisher),
                       changed.Add([this](const engine::EventArgs&) { OnRedeemedItem(); })});
}

void CurrencyBarController::SetNumTickets(int num) {
  if (CurrencyBarViewPresenter* view = currencyBarViewPresenter.get()) view->SetText(engine::ui::FormatN0(num));
}

void CurrencyBarController::OnRedeemedItem() { SetNumTickets(ScoreManager::myTotalTickets); }
void CurrencyBarController::OnVideoRewarded() { SetNumTickets(ScoreManager::myTotalTickets); }

}  // namespace rolvex
