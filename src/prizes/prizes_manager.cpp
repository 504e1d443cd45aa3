#include "prizes/prizes_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/json_text.h"
#include "engine/resources.h"
#include "state/edition.h"

namespace rolvex {

PrizesManager* PrizesManager::instance_ = nullptr;

namespace {

using nlohmann::json;

// Raised while reading the catalogue; the message names the offending place.
struct CatalogueError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string TextField(const json& entry, const char* key, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) throw CatalogueError(where + ": \"" + key + "\" must be a string");
  return it->get<std::string>();
}

std::int32_t CountField(const json& entry, const char* key, const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) {
    throw CatalogueError(where + ": \"" + key + "\" must be a whole number");
  }
  // Costs and milestones are never negative; a value that does not fit 32 bits is a typo.
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                                             : it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= kMax;
  if (!fits) throw CatalogueError(where + ": \"" + key + "\" is out of range");
  return static_cast<std::int32_t>(it->get<std::int64_t>());
}

const json& ArrayField(const json& document, const char* key) {
  auto it = document.find(key);
  if (it == document.end() || !it->is_array()) throw CatalogueError(std::string("\"") + key + "\" must be an array");
  return *it;
}

PrizesManager::PrizeList ReadEntries(const json& document, const char* key) {
  PrizesManager::PrizeList out;
  const json& array = ArrayField(document, key);
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    const json& entry = array[i];
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw CatalogueError(where + " must be an object");
    out.push_back(std::make_shared<PrizeInfo>(TextField(entry, "name", where), TextField(entry, "icon", where),
                                              TextField(entry, "themeId", where),
                                              CountField(entry, "numTickets", where),
                                              CountField(entry, "gamesPlayed", where)));
  }
  return out;
}

PrizesManager::PrizeList ReadTicketRewards(const json& document) {
  PrizesManager::PrizeList out;
  const json& array = ArrayField(document, "ticketRewards");
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    const json& entry = array[i];
    const std::string where = "ticketRewards[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw CatalogueError(where + " must be an object");
    const std::int32_t milestone = CountField(entry, "gamesPlayed", where);
    const std::int32_t tickets = CountField(entry, "numTickets", where);
    // A zero milestone would never fall due, and a reward of zero tickets would be taken for an
    // item reward by the schedule walk (item rewards are the ones that grant no tickets).
    if (milestone < 1 || tickets < 1) throw CatalogueError(where + ": milestone and tickets must be at least 1");
    out.push_back(std::make_shared<PrizeInfo>(PrizesManager::kTicketRewardName, "", "", tickets, milestone));
  }
  return out;
}

}  // namespace

PrizesManager* PrizesManager::instance() { return instance_; }

void PrizesManager::Awake() { instance_ = this; }

void PrizesManager::Start() { Build(); }

void PrizesManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void PrizesManager::Build() {
  if (built_) return;
  built_ = true;

  // Only the Anniversary catalogue ships with this build.
  if (Edition::isClassic) {
    spdlog::warn("Prize catalogue: the Classic edition's catalogue is not part of this build; using the "
                 "Anniversary catalogue");
  }

  auto asset = engine::Resources::Load<engine::TextAsset>(kCatalogueResource);
  if (!asset) {
    spdlog::error("Prize catalogue: resource {} not found; the prize lists stay empty", kCatalogueResource);
    return;
  }
  if (!BuildFromText(asset->text)) Clear();
}

bool PrizesManager::BuildFromText(const std::string& text) {
  json document = engine::ParseJson(text);
  if (document.is_discarded() || !document.is_object()) {
    spdlog::error("Prize catalogue: {} is not a JSON object; the prize lists stay empty", kCatalogueResource);
    return false;
  }
  try {
    balls_ = ReadEntries(document, "balls");
    tables_ = ReadEntries(document, "tables");
    prizes_ = ReadEntries(document, "prizes");
    rewards_ = ReadTicketRewards(document);
  } catch (const CatalogueError& e) {
    spdlog::error("Prize catalogue: {} is malformed ({}); the prize lists stay empty", kCatalogueResource, e.what());
    return false;
  }

  // Item rewards are the entries themselves, so that a screen holding one sees the same object.
  // Tables carry no games requirement and are not part of the schedule.
  for (const PrizeList* list : {&balls_, &prizes_}) {
    for (const auto& entry : *list) {
      if (entry->gamesPlayed >= 1) rewards_.push_back(entry);
    }
  }
  // At a shared milestone the item reward is listed before the ticket reward, so the walk in
  // GetNextReward offers the item first and the tickets of that milestone only from the next cycle.
  std::stable_sort(rewards_.begin(), rewards_.end(), [](const auto& a, const auto& b) {
    if (int order = SortByGamesPlayed(*a, *b); order != 0) return order < 0;
    return !IsTicketReward(*a) && IsTicketReward(*b);
  });
  return true;
}

void PrizesManager::Clear() {
  balls_.clear();
  tables_.clear();
  prizes_.clear();
  rewards_.clear();
}

std::optional<PrizeInfo> PrizesManager::GetNextReward(int gamesPlayed) const {
  if (rewards_.empty()) return std::nullopt;
  // The last milestone is the length of one cycle; ticket rewards repeat every cycle, item
  // rewards fall due only in the first.
  const std::int64_t cycle = rewards_.back()->gamesPlayed;
  // A negative count can only come from damaged data; it is treated like a new player's.
  const std::int64_t games = std::max(gamesPlayed, 0);
  const std::int64_t k = games / cycle;
  const std::int64_t r = games - k * cycle;
  for (const auto& reward : rewards_) {
    if (reward->gamesPlayed <= r) continue;
    if (k != 0 && !IsTicketReward(*reward)) continue;
    const std::int64_t milestone = reward->gamesPlayed + k * cycle;
    if (milestone > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    PrizeInfo next = *reward;
    next.gamesPlayed = static_cast<std::int32_t>(milestone);
    return next;
  }
  return std::nullopt;
}

int PrizesManager::SortByGamesPlayed(const PrizeInfo& a, const PrizeInfo& b) {
  return (a.gamesPlayed > b.gamesPlayed) - (a.gamesPlayed < b.gamesPlayed);
}

}  // namespace rolvex
