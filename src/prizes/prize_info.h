#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace rolvex {

// One catalogue entry (ball design, table theme, prize) or one games-played ticket reward.
// Entries are created by PrizesManager and shared by pointer with the prize screens.
struct PrizeInfo {
  // Key of the entry: the selection preference value for balls and tables, and, with the
  // "Ball-" / "Table-" / "Prize-" prefix, the item id in the save file. "Tickets" for ticket rewards.
  std::string name;
  // Resource path of the picture; empty for the free-tickets cell and for ticket rewards.
  std::string icon;
  // Content pack: empty for base content, the pack name for pack content, "FreeTickets" for the
  // free-tickets cell that heads each list.
  std::string themeId;
  // Cost in tickets (0 = free); for a ticket reward, the tickets it grants.
  std::int32_t numTickets = 0;
  // Games that must have been played first (0 = none); for a reward, the milestone it falls due at.
  std::int32_t gamesPlayed = 0;

  PrizeInfo() = default;
  PrizeInfo(std::string name, std::string icon, std::string themeId, std::int32_t numTickets,
            std::int32_t gamesPlayed)
      : name(std::move(name)),
        icon(std::move(icon)),
        themeId(std::move(themeId)),
        numTickets(numTickets),
        gamesPlayed(gamesPlayed) {}

  bool operator==(const PrizeInfo&) const = default;
};

// The entry's picture at full size, which the close-up shows; `icon` is the small one of the lists.
inline std::string CloseUpIconPath(const std::string& icon) { return icon.empty() ? icon : icon + "_closeup"; }

}  // namespace rolvex
