#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rolvex {

// The player's statistics as saved. Plain data: the fields are public; the accessors mirror them for
// code that prefers calls.
struct StatVO {
  std::int32_t tickets = 0;
  std::int32_t gamesplayed = 0;
  std::int32_t highscore = 0;

  StatVO() = default;
  StatVO(std::int32_t tickets, std::int32_t gamesplayed, std::int32_t highscore)
      : tickets(tickets), gamesplayed(gamesplayed), highscore(highscore) {}

  std::int32_t GetTickets() const { return tickets; }
  void SetTickets(std::int32_t value) { tickets = value; }
  std::int32_t GetGamesplayed() const { return gamesplayed; }
  void SetGamesplayed(std::int32_t value) { gamesplayed = value; }
  std::int32_t GetHighscore() const { return highscore; }
  void SetHighscore(std::int32_t value) { highscore = value; }

  bool operator==(const StatVO&) const = default;
};

// The save record: account fields, statistics and the redeemed-item table. Other code changes it in
// place through SaveLoadManager::instance().gameData().
class GameDataVO {
 public:
  // (item key, redeemed). Kept in the order keys were first added, so the table enumerates the way the
  // document listed it; a key appears at most once. The catalogue is small, so lookups scan.
  using Items = std::vector<std::pair<std::string, bool>>;

  // Account label from the document, written back unchanged.
  std::string primaryAccount;
  // Creation date in its raw saved encoding (100 ns ticks in bits 0-61, kind in bits 62-63), passed through
  // unchanged; 0 is the minimum date.
  std::int64_t accountCreationDate = 0;
  StatVO stats;

  // Replaces any entry for `key` (keeping its position), else appends one. Keys compare case-sensitively.
  void AddItem(const std::string& key, bool val);
  // True only when an entry for `key` exists and holds true.
  bool GetItemState(const std::string& key) const;
  const Items& items() const { return items_; }

  bool operator==(const GameDataVO&) const = default;

 private:
  Items items_;
};

}  // namespace rolvex
