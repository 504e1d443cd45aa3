/*
 * Runs one cell of a prize list: paints the state its list chooses and carries out the player's
 * taps. Awake connects the buttons, and the list then fills in the item's key, name, id and price,
 * which the tap handlers rely on. Each state setter tints the backgrounds and turns on that
 * state's elements, and the handlers raise events that make the list choose the states again.
 * Redeeming goes through a confirmation by the host to RedeemItem, which checks again, spends,
 * saves, and undoes the spending if the save fails.
 */
#include "ui/screens/prizes_list_cell_controller.h"

#include <spdlog/spdlog.h>

#include "ads/ad_interstitial.h"
#include "engine/game_object.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/save_load_manager.h"
#include "platform/platform.h"
#include "platform/preference_store.h"
#include "services/native_utilities.h"
#include "state/select_sound.h"
#include "ui/screens/prize_room_host.h"
#include "ui/screens/prizes_list_cell_view_presenter.h"

namespace rolvex {

namespace {
// Wraps a plain function as a click handler. The function is moved into the returned lambda, which
// then owns it.
auto Handler(std::function<void()> f) {
  return [f = std::move(f)](ViewPresenter*, const engine::EventArgs&) { f(); };
}
}  // namespace

void PrizesListCellController::Awake() {
  auto* view = GetComponent<PrizesListCellViewPresenter>();
  // The presenter may sit on the cell's own object or below it. If neither has one, no button is
  // connected and the setters find nothing to change.
  if (!view) view = gameObject().GetComponentInChildren<PrizesListCellViewPresenter>();
  if (!view) {
    spdlog::error("Prize list cell {} has no PrizesListCellViewPresenter", name());
    return;
  }
  prizesListCellViewPresenter = engine::Ref<PrizesListCellViewPresenter>(view);
  if (auto* b = view->IconButton.get()) iconId_ = b->Clicked.Add(Handler([this] { ZoomIn(); }));
  if (auto* b = view->RedeemButton.get()) redeemId_ = b->Clicked.Add(Handler([this] { AreYouSure(); }));
  if (auto* b = view->UseButton.get()) useId_ = b->Clicked.Add(Handler([this] { Use(); }));
  if (auto* b = view->FreeTicketsButton.get()) freeId_ = b->Clicked.Add(Handler([this] { FreeTickets(); }));
}

void PrizesListCellController::OnDestroy() {
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  if (!view) return;
  if (auto* b = view->IconButton.get()) {
    b->Clicked.Remove(iconId_);
    // Lets go of the icon's texture along with the click handler, so the button no longer holds
    // it.
    b->SetSprite(0, nullptr);
  }
  if (auto* b = view->RedeemButton.get()) b->Clicked.Remove(redeemId_);
  if (auto* b = view->UseButton.get()) b->Clicked.Remove(useId_);
  if (auto* b = view->FreeTicketsButton.get()) b->Clicked.Remove(freeId_);
}

// Looks the host up on first use and keeps it, which is why a const method casts constness away. A
// failed search is not remembered, so the next call tries again.
PrizeRoomHost* PrizesListCellController::host() const {
  if (auto* host = dynamic_cast<PrizeRoomHost*>(host_.get())) return host;
  PrizeRoomHost* found = FindPrizeRoomHost(const_cast<engine::Transform&>(transform()));
  if (found) const_cast<engine::Ref<engine::Component>&>(host_) = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
  return found;
}

void PrizesListCellController::SetIcon(std::shared_ptr<engine::Texture> sprite) {
  if (PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get())
    if (auto* b = view->IconButton.get()) b->SetSprite(0, std::move(sprite));
  // White leaves the picture's own colours unchanged. The image is not tinted here; the new value
  // takes effect when a state setter next passes it to SetIconTint.
  iconOriginalColor = glm::vec4(1.0f);
}

std::shared_ptr<engine::Texture> PrizesListCellController::GetIcon() const {
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  ButtonViewPresenter* b = view ? view->IconButton.get() : nullptr;
  return b ? b->GetSprite(0) : nullptr;
}

float PrizesListCellController::GetHeight() const {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  // Without a rect the height is 0 and the list's step becomes negative; the list tests for that
  // before dividing by it.
  return rect ? rect->size().y : 0.0f;
}

void PrizesListCellController::SetColors(glm::vec4 cell, glm::vec4 iconBox) {
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  if (!view) return;
  if (auto* i = view->CellBackgroundImage.get()) i->SetColor(cell);
  if (auto* i = view->IconBoxImage.get()) i->SetColor(iconBox);
}

void PrizesListCellController::SetIconTint(glm::vec4 tint) {
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  ButtonViewPresenter* icon = view ? view->IconButton.get() : nullptr;
  if (!icon) return;
  // Tinting also shows the icon, so the states that set a tint need no separate call.
  // SetFreeTickets sets none and leaves the icon as it was.
  icon->Show(true);
  if (engine::ui::Image* image = icon->GetImage(0)) image->color = tint;
}

void PrizesListCellController::SetFreeTickets() {
  SetColors(RedeemTextColor, RedeemTextColor);
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  if (!view) return;
  if (auto* e = view->FreeTicketsImage.get()) e->Show(true);
  if (auto* e = view->FreeTicketsText.get()) e->Show(true);
  if (auto* e = view->FreeTicketsButton.get()) e->Show(true);
}

void PrizesListCellController::SetSelectedCell() {
  SetColors(SelectedColor, SelectedColor);
  SetIconTint(iconOriginalColor);
  if (PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get())
    if (auto* e = view->SelectedImage.get()) e->Show(true);
}

void PrizesListCellController::SetGPCell(std::int32_t num) {
  SetColors(LockedCellColor, LockedCellColor);
  SetIconTint(iconHiddenColor);
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  if (!view) return;
  if (auto* e = view->NumText.get()) {
    // The number is the games required, not the games left: an entry that needs 50 shows 50 even
    // after 20 have been played.
    e->SetText(engine::ui::FormatN0(num));
    e->SetColor(SelectedColor);
    e->Show(true);
  }
  if (auto* e = view->GPImage.get()) e->Show(true);
  if (auto* e = view->LockImage.get()) e->Show(true);
}

void PrizesListCellController::SetRedeemedCell() {
  SetColors(DefaultCellColor, SelectedColor);
  SetIconTint(iconOriginalColor);
}

void PrizesListCellController::SetUseCell() {
  // A usable cell is painted as a redeemed one and differs only by its Use button.
  SetRedeemedCell();
  if (PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get())
    if (auto* e = view->UseButton.get()) e->Show(true);
}

void PrizesListCellController::SetRedeemCell(std::int32_t num) {
  // An exact match is enough: 500 tickets buy an item priced at 500. With 499 the icon is dimmed
  // and the button hidden, while the price stays visible.
  const bool affordable = ScoreManager::myTotalTickets >= num;
  SetColors(RedeemCellColor, RedeemIconBoxColor);
  SetIconTint(affordable ? iconOriginalColor : iconHiddenColor);
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  if (!view) return;
  if (auto* e = view->TicketImage.get()) e->Show(true);
  if (auto* e = view->NumText.get()) {
    e->SetText("x " + engine::ui::FormatN0(num));
    e->SetColor(RedeemTextColor);
    e->Show(true);
  }
  if (auto* e = view->RedeemButton.get()) e->Show(affordable);
}

void PrizesListCellController::ZoomIn() {
  PrizeRoomHost* h = host();
  if (!h) return;
  SelectSound::Play();
  PrizesListCellViewPresenter* view = prizesListCellViewPresenter.get();
  ButtonViewPresenter* icon = view ? view->IconButton.get() : nullptr;
  engine::ui::Image* image = icon ? icon->GetImage(0) : nullptr;
  // The close-up keeps the icon's tint, so a locked or unaffordable picture stays dimmed.
  h->ShowPrizesOverlay(GetIcon(), image ? image->color : iconOriginalColor);
}

void PrizesListCellController::AreYouSure() {
  PrizeRoomHost* h = host();
  if (!h) return;
  SelectSound::Play();
  // The overlay can outlive the cell, so the callback holds a reference and tests it instead of
  // capturing this. If the cell is gone by then, confirming does nothing.
  engine::Ref<PrizesListCellController> self(this);
  h->ShowAreYouSureOverlay([self] {
    if (PrizesListCellController* cell = self.get()) cell->RedeemItem();
  });
}

void PrizesListCellController::Use() {
  SelectSound::Play();
  // Written before the event, because the list answers SelectedItem by reading this preference to
  // find the selected entry.
  PlayerPrefsManager::SetSafeString(itemKey, itemName);
  SelectedItem.Invoke(engine::EventArgs::Empty);
}

void PrizesListCellController::FreeTickets() {
  SelectSound::Play();
  const int reward =
      platform::Platform::prefs().GetInt(AdInterstitial::FREE_TICKETS_VIDEO_REWARD_KEY, AdInterstitial::freeTicketsVideoReward);
  // Only the reward is logged here; the list logs the click and asks for the video when it
  // receives the event.
  Analytics::LogAdReward("PrizesSubMenu", "Tickets", "Fixed ticket reward", reward);
  PlayRewardedVideo.Invoke(engine::EventArgs::Empty);
}

void PrizesListCellController::RedeemItem() {
  SaveLoadManager& saves = SaveLoadManager::instance();
  // The confirmation may come after the total or the item changed since the button was offered (a
  // second tap, a reward in between): it spends only what is still there to spend.
  if (saves.gameData().GetItemState(itemId) || ScoreManager::myTotalTickets < itemNumTickets || itemNumTickets < 0) {
    spdlog::info("Redeeming {} no longer applies ({} tickets, redeemed {}); nothing spent", itemId,
                 ScoreManager::myTotalTickets, saves.gameData().GetItemState(itemId));
    // The cell was showing an offer that no longer holds, so the list is asked to set its states
    // again.
    RefreshRequested.Invoke(engine::EventArgs::Empty);
    return;
  }
  PrizeRoomHost* h = host();
  // A copy by value, taken before the first change, so that a failed save can put the whole record
  // back.
  const GameDataVO before = saves.gameData();
  Analytics::LogSpendVirtualCurrency(itemName, "Tickets", itemNumTickets);
  // With 400 tickets and a price of 300 the total drops to 100 before the save; if that fails, the
  // same amount is added back.
  ScoreManager::AddTickets(-itemNumTickets);
  saves.gameData().AddItem(itemId, true);
  // The host does the saving when there is one. Otherwise the comma operator runs SaveData first
  // and then yields whether it succeeded.
  const bool saved = h ? h->SaveGameData() : (saves.SaveData(), saves.lastSaveSucceeded());
  if (!saved) {
    // Nothing may be spent that the save does not hold: the tickets come back, the item is not
    // recorded, and the copies are written again as they were.
    spdlog::error("Redeeming {}: the save could not be written; undone", itemId);
    saves.SetGameData(before);
    ScoreManager::AddTickets(itemNumTickets);
    if (h) h->SaveGameData();
    NativeUtilities::ShowAlertDialog(kSaveFailedTitle, kSaveFailedBody);
    // The item is unredeemed again, so the cells are set from the restored data.
    RefreshRequested.Invoke(engine::EventArgs::Empty);
    return;
  }
  saves.LoadData();
  if (h) h->LoadGameData();
  // Comes last because the list answers by reading the save and the total, which must already hold
  // the redemption.
  RedeemedItem.Invoke(engine::EventArgs::Empty);
}

}  // namespace rolvex
