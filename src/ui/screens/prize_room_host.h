#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/rendering.h"
#include "engine/transform.h"
#include "ui/screens/find_in_parents.h"

namespace rolvex {

// What the prize room's lists, cells and close-up need of the menu scene around them: navigation
// and the game data's save. The front end implements it; the prize room's
// controllers find it among their parents.
class PrizeRoomHost {
 public:
  virtual ~PrizeRoomHost() = default;
  // Screens: back one screen.
  virtual void Back() = 0;
  // Overlays: the enlarged picture, the confirmation, and back one overlay.
  virtual void ShowPrizesOverlay(std::shared_ptr<engine::Texture> sprite, glm::vec4 color) = 0;
  virtual void ShowAreYouSureOverlay(std::function<void()> confirmHandler) = 0;
  virtual void OverlaysBack() = 0;
  // Copies the ledger into the save record, writes it and the cloud copies; false when the save file
  // could not be written.
  virtual bool SaveGameData() = 0;
  // Copies the save record's statistics back into the ledger.
  virtual void LoadGameData() = 0;
};

// The nearest prize-room host at or above `start`, or null.
inline PrizeRoomHost* FindPrizeRoomHost(engine::Transform& start) { return FindInParents<PrizeRoomHost>(start); }

}  // namespace rolvex
