/*
 * Builds a prize list from the catalogue and keeps its cells in step with the save, the
 * preferences and the play counts. Awake calls Configure for the values of one list, LoadAssets
 * places the panel and a cell per entry, and ShowListCells gives the cells their states. The cells
 * report redemptions and selections through events that lead back to ShowListCells. items and
 * listCells share one index throughout, and a cell that could not be built leaves an empty
 * reference in its place. Icons load separately, and iconLoads_ tells a running load that it is
 * out of date.
 */
#include "ui/screens/prizes_items_controller.h"

#include <spdlog/spdlog.h>

#include "ads/ad_interstitial.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rendering.h"
#include "engine/resources.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/score_manager.h"
#include "online/analytics.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/platform.h"
#include "state/edition.h"
#include "ui/presenters/panel_loading.h"
#include "ui/presenters/scroll_view_presenter.h"
#include "state/select_sound.h"
#include "ui/screens/prize_room_host.h"
#include "ui/screens/prizes_items_view_presenter.h"
#include "ui/screens/prizes_list_cell_controller.h"
#include "ui/screens/prizes_list_cell_view_presenter.h"

namespace rolvex {

void PrizesBallsController::Configure() {
  // With no catalogue the items stay as they were, empty at first, while the other values are
  // still set; the panel then loads without cells.
  if (PrizesManager* catalogue = PrizesManager::instance()) items = catalogue->GetBallsInfo();
  keyId = prefkeys::kBallTexture;
  itemPrefixId = "Ball-";
  analyticsFromScreen = "Prizes Balls Menu";
  viewPresenterPath = EditionPanelPath("Panel_PrizesBalls");
}

void PrizesTablesController::Configure() {
  if (PrizesManager* catalogue = PrizesManager::instance()) items = catalogue->GetTablesInfo();
  keyId = prefkeys::kTableTexture;
  itemPrefixId = "Table-";
  analyticsFromScreen = "Prizes Tables Menu";
  viewPresenterPath = EditionPanelPath("Panel_PrizesTables");
}

void PrizesPrizesController::Configure() {
  if (PrizesManager* catalogue = PrizesManager::instance()) items = catalogue->GetPrizesInfo();
  keyId = "PrizeTexture";
  // ShowListCells compares the prefix with this exact text to recognise the prize list, so the two
  // must change together.
  itemPrefixId = "Prize-";
  analyticsFromScreen = "Prizes Prizes Menu";
  viewPresenterPath = EditionPanelPath("Panel_PrizesPrizes");
}

void PrizesItemsController::Awake() {
  // Must come first in the controller's life: LoadAssets reads the items and the panel path that
  // it sets. Awake runs on the finished object, so the call reaches the derived class's version.
  Configure();
  cellPath = EditionPanelPath("PrizesListCell");
  if (PrizeRoomHost* found = FindPrizeRoomHost(transform()))
    host_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(found));
}

void PrizesItemsController::OnDestroy() { UnloadAssets(); }

PrizeRoomHost* PrizesItemsController::host() const { return dynamic_cast<PrizeRoomHost*>(host_.get()); }

engine::Routine PrizesItemsController::LoadAssets() {
  auto panelRequest = engine::Resources::LoadAsync<engine::ui::PanelAsset>(viewPresenterPath);
  while (!panelRequest->isDone()) co_await engine::NextFrame();
  engine::GameObject* copy = PlacePanel(panelRequest->asset, gameObject(), true);
  auto* view = copy ? copy->GetComponent<PrizesItemsViewPresenter>() : nullptr;
  if (!view) {
    if (copy) spdlog::error("{} has no PrizesItemsViewPresenter on its root", viewPresenterPath);
    co_return;
  }
  // Stored before the checks that follow, so UnloadAssets can still destroy the panel if loading
  // stops at one of them.
  prizesItemsViewPresenter = engine::Ref<PrizesItemsViewPresenter>(view);
  ScrollViewPresenter* scroll = view->ScrollView.get();
  engine::Transform* content = scroll ? scroll->GetContentTransform() : nullptr;
  if (!content) {
    spdlog::error("{}: the list has no scroll view content for its cells", viewPresenterPath);
    co_return;
  }

  auto cellRequest = engine::Resources::LoadAsync<engine::ui::PanelAsset>(cellPath);
  while (!cellRequest->isDone()) co_await engine::NextFrame();
  if (!cellRequest->asset || !cellRequest->asset->ok()) {
    spdlog::error("The prize list cell {} did not load", cellPath);
    co_return;
  }
  // Sized in full before the loop, so cell i belongs to entry i even when an earlier cell was
  // skipped. Code that walks the cells has to test each reference.
  listCells.assign(items.size(), engine::Ref<PrizesListCellController>());
  const float n = static_cast<float>(items.size());
  float firstHeight = 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    engine::GameObject* cellObject = cellRequest->asset->Instantiate(content);
    auto* cell = cellObject ? cellObject->GetComponent<PrizesListCellController>() : nullptr;
    if (!cell) {
      spdlog::error("{} has no PrizesListCellController on its root", cellPath);
      if (cellObject) engine::Destroy(cellObject);
      continue;
    }
    // A column centred on the content, first entry on top, neighbours overlapping by one unit.
    const float height = cell->GetHeight();
    if (i == 0) firstHeight = height;
    const float step = height - 1.0f;
    if (auto* rect = cellObject->GetComponent<engine::ui::RectTransform>()) {
      glm::vec2 position = rect->anchoredPosition();
      // With three cells of height 101 the step is 100, and the offsets are 100, 0 and -100 from
      // the cell's own position.
      position.y += step * 0.5f * (n - 1.0f) - step * static_cast<float>(i);
      rect->SetAnchoredPosition(position);
    }
    const PrizeInfo& entry = *items[i];
    cellObject->SetName("Cell_" + entry.name);
    cell->itemKey = keyId;
    cell->itemName = entry.name;
    // The same prefix and name are joined in ShowListCells to ask the save about the entry, so an
    // item redeemed by the cell is found there.
    cell->itemId = itemPrefixId + entry.name;
    cell->itemNumTickets = entry.numTickets;
    // One redemption lowers the total and can put other entries out of reach, so all the cells are
    // set again before the event is passed on. The scroll position is left where the player had
    // it.
    cell->RedeemedItem.Add([this](const engine::EventArgs&) {
      ShowListCells(true, false);
      RedeemedItem.Invoke(engine::EventArgs::Empty);
    });
    // The whole list is set again because the entry selected before must lose its mark too.
    cell->SelectedItem.Add([this](const engine::EventArgs&) { ShowListCells(true, false); });
    cell->RefreshRequested.Add([this](const engine::EventArgs&) { ShowListCells(true, false); });
    cell->PlayRewardedVideo.Add([this](const engine::EventArgs&) { OnPlayRewardedVideo(); });
    listCells[i] = engine::Ref<PrizesListCellController>(cell);
  }
  // One step per cell: three cells of height 101 give a content height of 300.
  scroll->SetContentHeight((firstHeight - 1.0f) * n);
  if (ButtonViewPresenter* back = view->BackButton.get())
    backId_ = back->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) { Back(); });
  // If the panel is already visible when its cells arrive, they get their states now; otherwise
  // they wait for a later ShowListCells.
  if (view->IsVisible()) ShowListCells(true, false);
}

void PrizesItemsController::UnloadAssets() {
  // Ends an icon load that is still waiting. Without this it would wake and index listCells after
  // the clear below.
  ++iconLoads_;
  for (auto& ref : listCells) {
    if (PrizesListCellController* cell = ref.get()) {
      cell->SetIcon(nullptr);
      engine::Destroy(&cell->gameObject());
    }
  }
  listCells.clear();
  if (PrizesItemsViewPresenter* view = prizesItemsViewPresenter.get()) {
    if (ButtonViewPresenter* back = view->BackButton.get()) back->Clicked.Remove(backId_);
    engine::Destroy(&view->gameObject());
  }
  backId_ = 0;
  prizesItemsViewPresenter.reset();
}

engine::Routine PrizesItemsController::LoadIconAssets() {
  // The load remembers its own number. If it is load 3 and an unload raises the counter to 4, it
  // sees the difference after its wait and stops before touching a cell.
  const std::uint64_t load = ++iconLoads_;
  // Every file is asked for at once so the reads overlap and finish together; waiting for each
  // before asking for the next would cost a frame per entry, most of a second for the longest
  // list. The cells still get their pictures in catalogue order.
  std::vector<std::pair<std::size_t, std::shared_ptr<engine::ResourceRequest<engine::Texture>>>> requests;
  for (std::size_t i = 0; i < items.size() && i < listCells.size(); ++i) {
    if (items[i]->icon.empty()) continue;
    // The entry's index travels with its request, because entries without an icon are skipped and
    // the two sequences may not line up.
    requests.emplace_back(i, engine::Resources::LoadAsync<engine::Texture>(items[i]->icon));
  }
  for (auto& [i, request] : requests) {
    while (!request->isDone()) co_await engine::NextFrame();
    if (load != iconLoads_) co_return;  // unloaded or loaded again meanwhile
    // A missing picture does not stop the load: the cell is given null and the next entry follows.
    if (!request->asset) spdlog::warn("Prize picture {} is missing", items[i]->icon);
    if (PrizesListCellController* cell = listCells[i].get()) cell->SetIcon(request->asset);
  }
}

void PrizesItemsController::UnloadIconAssets() {
  ++iconLoads_;
  for (auto& ref : listCells)
    if (PrizesListCellController* cell = ref.get()) cell->SetIcon(nullptr);
}

bool PrizesItemsController::IsSelected(const std::string& name) const {
  // Compares the bare name, not the prefixed item id, because a cell's Use() stores the bare name
  // under this key.
  return PlayerPrefsManager::GetSafeString(keyId) == name;
}

void PrizesItemsController::ShowListCells(bool show, bool updatePosition) {
  const GameDataVO& saved = SaveLoadManager::instance().gameData();
  const bool prizeList = itemPrefixId == "Prize-";
  std::size_t selected = 0;
  bool anySelected = false;
  for (std::size_t i = 0; i < listCells.size() && i < items.size(); ++i) {
    PrizesListCellController* cell = listCells[i].get();
    PrizesListCellViewPresenter* view = cell ? cell->presenter() : nullptr;
    if (!view) continue;
    // Comes before the state setters, which then adjust single elements on top of it.
    view->Show(show);
    if (!show) continue;
    const PrizeInfo& e = *items[i];
    // The first matching case wins, so the order matters. A selected entry is shown as selected
    // before its games are checked. A free entry that needs 50 games is locked at 20 played and
    // usable at 50, because the games test precedes the price test. The games test applies only to
    // entries without a themeId.
    if (e.themeId == "FreeTickets") {
      cell->SetFreeTickets();
    } else if (IsSelected(e.name)) {
      cell->SetSelectedCell();
      selected = i;
      anySelected = true;
    } else if (e.themeId.empty() && ScoreManager::myGamesPlayed < e.gamesPlayed) {
      cell->SetGPCell(e.gamesPlayed);
    } else if (e.numTickets == 0 || saved.GetItemState(itemPrefixId + e.name)) {
      if (prizeList) cell->SetRedeemedCell();
      else cell->SetUseCell();
    } else {
      cell->SetRedeemCell(e.numTickets);
    }
  }
  if (!show || !updatePosition) return;
  PrizesItemsViewPresenter* screen = prizesItemsViewPresenter.get();
  ScrollViewPresenter* scroll = screen ? screen->ScrollView.get() : nullptr;
  if (!scroll) return;
  if (prizeList) {
    scroll->SetVerticalNormalizedPosition(1.0f);
  } else if (anySelected && !listCells.empty() && listCells[0]) {
    // Position 1 is the top and 0 the bottom. With a step of 100, a viewport of 400 and 10 cells,
    // 4 are visible and 6 remain: entry 3 gives 1 - 3/6 = 0.5, and entry 8 is held at 0. The
    // comparison also covers lists that fit the viewport, so rest is never zero or negative in the
    // division.
    const float step = listCells[0]->GetHeight() - 1.0f;
    const float visible = step > 0.0f ? scroll->GetViewportHeight() / step : 0.0f;
    const float rest = static_cast<float>(listCells.size()) - visible;
    const float i = static_cast<float>(selected);
    scroll->SetVerticalNormalizedPosition(rest <= i ? 0.0f : 1.0f - i / rest);
  }
}

void PrizesItemsController::Back() {
  if (PrizeRoomHost* h = host()) {
    SelectSound::Play();
    h->Back();
  }
  // The cells are hidden even when no host was found; only the sound and the navigation depend on
  // it.
  ShowListCells(false, false);
}

// The cell has already logged the reward before raising its event, so only the screen and the
// click are logged here. Without an ad object the click is still logged but no video is requested.
void PrizesItemsController::OnPlayRewardedVideo() {
  const std::string prefix = platform::Platform::IsIPhone() ? "[iOS] " : "[Android] ";
  if (platform::Platform::IsMobile())
    Analytics::TrackScreen(prefix + (Edition::isClassic ? "RXB - " : "RXAE - ") + analyticsFromScreen);
  Analytics::LogEvent("Incentivized_Ads", "Click", "", 0);
  if (AdInterstitial* ads = AdInterstitial::instance()) ads->ShowAd(AdInterstitial::LOCATION::FreeTicketsVideo);
}

}  // namespace rolvex
