/*
 * Runs the games-played panel in its two modes. SetData looks up the next reward for the current
 * games count, writes the panel's lines and loads the reward's picture; it runs once as the panel
 * loads and again after each game scene load. ShowGPMenu and ShowRewardMenu then adapt a panel
 * that has just been shown, mostly by hiding what does not fit the reward. They also set the flag
 * that decides where the one resume button leads.
 */
#include "ui/screens/gp_controller.h"

#include <string>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/number_format.h"
#include "gameplay/score_manager.h"
#include "prizes/prizes_manager.h"
#include "ui/presenters/panel_loading.h"
#include "state/select_sound.h"
#include "ui/screens/game_navigation.h"
#include "ui/screens/screen_panel.h"

namespace rolvex {

namespace {
void SetText(const engine::Ref<LabelViewPresenter>& label, const std::string& text) {
  if (LabelViewPresenter* l = label.get()) l->SetText(text);
}
// Either sign is enough: the reserved name, or a ticket count above 0. A reward with another name
// and 0 tickets counts as an item with a picture.
bool IsTicketReward(const PrizeInfo& reward) {
  return reward.name == PrizesManager::kTicketRewardName || reward.numTickets > 0;
}
// Balls are recognised by name alone. Without a prizes manager the answer is false, and the reward
// view falls back to the new-prize title.
bool IsBall(const PrizeInfo& reward) {
  PrizesManager* prizes = PrizesManager::instance();
  if (!prizes) return false;
  for (const auto& ball : prizes->GetBallsInfo())
    if (ball && ball->name == reward.name) return true;
  return false;
}
std::optional<PrizeInfo> NextReward(int gamesPlayed) {
  PrizesManager* prizes = PrizesManager::instance();
  return prizes ? prizes->GetNextReward(gamesPlayed) : std::nullopt;
}
}  // namespace

void GPController::Awake() {
  _instance = engine::Ref<GPController>(this);
  navigation_ = FindInParents<GameNavigation>(transform());
  hub_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(navigation_));
}

void GPController::OnDestroy() {
  UnloadAssets();
  if (_instance.get() == this) _instance.reset();
}

engine::Routine GPController::LoadAssets() {
  co_await LoadScreenPanel(EditionPanelPath("Panel_GP"), gameObject(), false, gpViewPresenter);
  if (!gpViewPresenter) co_return;
  // The first fill is awaited, picture included, so the resume button gets its handler only after
  // the panel has its data.
  co_await SetData();
  if (GPViewPresenter* view = gpViewPresenter.get(); view && view->ResumeButton) {
    resumeId = view->ResumeButton->Clicked.Add([this](ViewPresenter*, const engine::EventArgs&) {
      // The flag is read at the tap, not when the handler is added, so one subscription serves
      // both modes.
      if (resumeLeadsToGameOver) {
        GameOver();
      } else {
        Resume();
      }
    });
  }
}

void GPController::UnloadAssets() {
  if (GPViewPresenter* view = gpViewPresenter.get()) {
    // Takes the loaded picture off the image while the panel can still be reached; after the reset
    // below there is no way to it.
    if (view->RewardIconImage) view->RewardIconImage->SetSpriteImage(nullptr);
    if (view->ResumeButton) view->ResumeButton->Clicked.Remove(resumeId);
  }
  resumeId = 0;
  gpViewPresenter.reset();
}

void GPController::OnMainGameLoaded() { StartRoutine(SetData()); }

engine::Routine GPController::SetData() {
  const std::int32_t games = ScoreManager::GetGamesPlayed();
  // Starting from -1, the first call passes even with 0 games. After a fill at 7 games, a call at
  // 7 returns at once and a call at 8 fills the panel again.
  if (previousGamesPlayed >= games) co_return;
  // Stored for the whole game, since ShowRewardMenu announces this reward when the game ends.
  rewardInfo = NextReward(games);
  GPViewPresenter* view = gpViewPresenter.get();
  if (!view) co_return;
  SetText(view->GPDataText, engine::ui::FormatN0(games));
  if (rewardInfo) {
    SetText(view->NextDataText, engine::ui::FormatN0(rewardInfo->gamesPlayed));
    SetText(view->NumTicketsData, "+" + std::to_string(rewardInfo->numTickets));
    if (!rewardInfo->icon.empty()) {
      auto request = engine::Resources::LoadAsync<engine::Texture>(rewardInfo->icon);
      while (!request->isDone()) co_await engine::NextFrame();
      // The panel may have gone while the picture loaded.
      if (GPViewPresenter* still = gpViewPresenter.get(); still && still->RewardIconImage)
        still->RewardIconImage->SetSpriteImage(request->asset);
    }
  }
  // Written last, so a run that stopped for want of a panel does not count as a fill and a later
  // call at the same games count still does the work.
  previousGamesPlayed = games;
}

void GPController::ShowRewardLines(bool show) {
  GPViewPresenter* view = gpViewPresenter.get();
  if (!view) return;
  for (const auto* label : {&view->NextText, &view->NextDataText, &view->RewardText, &view->NumTicketsData})
    if (*label) (*label)->Show(show);
  for (const auto* image : {&view->NextBoxImage, &view->RewardBoxImage, &view->RewardIconImage,
                            &view->RewardTicketIconImage, &view->RewardLockImage})
    if (*image) (*image)->Show(show);
}

// Expects the panel's Show(true) to have run: that call turns the lines on and the titles off, and
// this method hides the half that does not apply. Tickets lose the picture and the lock; an item
// loses the ticket count and the ticket icon.
void GPController::ShowGPMenu() {
  GPViewPresenter* view = gpViewPresenter.get();
  if (!view) return;
  if (view->TitleGamesPlayedImage) view->TitleGamesPlayedImage->Show(true);
  // Resets what an earlier reward view may have left, so that the button leads back to play.
  resumeLeadsToGameOver = false;
  if (!rewardInfo) {
    ShowRewardLines(false);
    return;
  }
  if (IsTicketReward(*rewardInfo)) {
    if (view->RewardIconImage) view->RewardIconImage->Show(false);
    if (view->RewardLockImage) view->RewardLockImage->Show(false);
  } else {
    if (view->NumTicketsData) view->NumTicketsData->Show(false);
    if (view->RewardTicketIconImage) view->RewardTicketIconImage->Show(false);
  }
}

void GPController::ShowRewardMenu() {
  GPViewPresenter* view = gpViewPresenter.get();
  if (!view) return;
  // Set ahead of the reward check, so the button leads on to the game-over screen even when there
  // is no reward to announce.
  resumeLeadsToGameOver = true;
  const std::int32_t games = ScoreManager::GetGamesPlayed();
  SetText(view->GPDataText, engine::ui::FormatN0(games));
  if (!rewardInfo) {
    // The hub opens this view only for a reward that fell due; without one there is nothing to announce.
    ShowRewardLines(false);
    if (view->TitleGamesPlayedImage) view->TitleGamesPlayedImage->Show(true);
    return;
  }
  // The ticket test comes first, so a reward that carries tickets gets the ticket title even if
  // its name is also a ball's.
  const engine::Ref<ImageViewPresenter>& title = IsTicketReward(*rewardInfo) ? view->TitleExtraTicketsImage
                                                 : IsBall(*rewardInfo)        ? view->TitleNewBallImage
                                                                              : view->TitleNewPrizeImage;
  if (title) title->Show(true);
  // Only the milestone line moves on to the following reward; the picture and the ticket count
  // still show the stored one being announced. When no further reward exists, the milestone's
  // label, number and box are hidden.
  if (std::optional<PrizeInfo> next = NextReward(games)) {
    SetText(view->NextDataText, engine::ui::FormatN0(next->gamesPlayed));
  } else {
    if (view->NextText) view->NextText->Show(false);
    if (view->NextDataText) view->NextDataText->Show(false);
    if (view->NextBoxImage) view->NextBoxImage->Show(false);
  }
  // The reward has been reached here, so the lock goes for items too, unlike in ShowGPMenu.
  if (view->RewardLockImage) view->RewardLockImage->Show(false);
  if (IsTicketReward(*rewardInfo)) {
    if (view->RewardIconImage) view->RewardIconImage->Show(false);
  } else {
    if (view->NumTicketsData) view->NumTicketsData->Show(false);
    if (view->RewardTicketIconImage) view->RewardTicketIconImage->Show(false);
  }
}

bool GPController::AcceptsTap() const {
  GameNavigation* hub = navigation();
  return hub && !hub->IsLoading() && hub->IsCurrentView(gpViewPresenter.get());
}

void GPController::Resume() {
  if (!AcceptsTap()) return;
  SelectSound::Play();
  GameStateManager::SetGameState(GAME_STATE::GAME);
  navigation()->Back();
}

void GPController::GameOver() {
  if (!AcceptsTap()) return;
  SelectSound::Play();
  // Back closes the menu on top, so it must come first: after GameOver it would close the
  // game-over screen just opened.
  navigation()->Back();
  navigation()->GameOver();
}

}  // namespace rolvex
