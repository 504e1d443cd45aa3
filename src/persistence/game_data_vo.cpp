/*
 * Both methods find an item by a linear scan for an equal key.
 */
#include "persistence/game_data_vo.h"

#include <algorithm>

namespace rolvex {

void GameDataVO::AddItem(const std::string& key, bool val) {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& entry) { return entry.first == key; });
  if (it != items_.end()) {
    it->second = val;
  } else {
    items_.emplace_back(key, val);
  }
}

bool GameDataVO::GetItemState(const std::string& key) const {
  auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& entry) { return entry.first == key; });
  // The end test comes first, so a missing key reads as false without dereferencing end.
  return it != items_.end() && it->second;
}

}  // namespace rolvex
