#pragma once

#include <cstdint>
#include <optional>

#include "engine/object.h"
#include "engine/routine.h"
#include "prizes/prize_info.h"
#include "ui/screens/gp_view_presenter.h"

namespace rolvex {

class GameNavigation;

// The games-played screen: opened from the HUD it shows the games played and the next milestone
// with its reward; opened at the end of a game that reached a milestone it announces the reward,
// and its button leads on to the game-over screen.
class GPController : public engine::Component {
 public:
  static GPController* instance() { return _instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  GPViewPresenter* GetViewPresenter() const { return gpViewPresenter.get(); }

  // Each time a game scene has loaded: fills the panel again once the games count has grown.
  void OnMainGameLoaded();
  engine::Routine SetData();
  void ShowGPMenu();
  void ShowRewardMenu();

  void Resume();
  void GameOver();

  const std::optional<PrizeInfo>& reward() const { return rewardInfo; }

 private:
  bool AcceptsTap() const;
  GameNavigation* navigation() const { return hub_ ? navigation_ : nullptr; }
  // Without a next reward the milestone and reward lines have nothing to say and stay hidden.
  void ShowRewardLines(bool show);

  static inline engine::Ref<GPController> _instance;
  engine::Ref<GPViewPresenter> gpViewPresenter;
  GameNavigation* navigation_ = nullptr;
  engine::Ref<engine::Component> hub_;
  std::optional<PrizeInfo> rewardInfo;
  std::int32_t previousGamesPlayed = -1;
  // The resume button's way: back to play (HUD view) or on to the game-over screen (reward view).
  bool resumeLeadsToGameOver = false;
  std::uint64_t resumeId = 0;
};

}  // namespace rolvex
