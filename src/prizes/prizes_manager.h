#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "prizes/prize_info.h"

namespace rolvex {

// Holds the prize catalogue (balls, tables, prizes) and the games-played reward schedule for the
// whole run. The lists are read from the text resource "GameData/catalogue" once, when the
// component first starts, and are read-only afterwards.
class PrizesManager : public engine::Component {
 public:
  using PrizeList = std::vector<std::shared_ptr<PrizeInfo>>;

  // Resource path of the catalogue data.
  static constexpr const char* kCatalogueResource = "GameData/catalogue";
  // Name of every ticket reward.
  static constexpr const char* kTicketRewardName = "Tickets";

  // The live manager, or null before one is created / after it is destroyed.
  static PrizesManager* instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Builds the lists from the catalogue resource. Runs once: later calls do nothing. A missing or
  // malformed catalogue is logged and leaves every list empty.
  void Build();
  bool built() const { return built_; }

  const PrizeList& GetBallsInfo() const { return balls_; }
  const PrizeList& GetTablesInfo() const { return tables_; }
  const PrizeList& GetPrizesInfo() const { return prizes_; }
  // The games-played rewards sorted by milestone: the ticket rewards, plus the very same entries
  // of the ball and prize lists that carry a games requirement.
  const PrizeList& rewards() const { return rewards_; }

  // The reward that falls due next after `gamesPlayed` games, as a copy whose milestone is moved
  // into the current reward cycle; nullopt when none is left in this cycle or the catalogue is empty.
  std::optional<PrizeInfo> GetNextReward(int gamesPlayed) const;

  // Negative, zero or positive as a.gamesPlayed is below, equal to or above b.gamesPlayed.
  static int SortByGamesPlayed(const PrizeInfo& a, const PrizeInfo& b);

 private:
  static bool IsTicketReward(const PrizeInfo& prize) { return prize.numTickets != 0; }
  bool BuildFromText(const std::string& text);
  void Clear();

  static PrizesManager* instance_;

  PrizeList balls_;
  PrizeList tables_;
  PrizeList prizes_;
  PrizeList rewards_;
  bool built_ = false;
};

}  // namespace rolvex
