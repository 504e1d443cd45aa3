#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/rendering.h"

namespace rolvex {

class PrizesListCellViewPresenter;
class PrizeRoomHost;

// One cell of a prize list: shows one catalogue entry in one of six states and acts on its buttons
// (the close-up, use, redeem, free tickets). Its colours are data of the cell's panel.
class PrizesListCellController : public engine::Component {
 public:
  static inline const std::string kSaveFailedTitle = "Could Not Save";
  static inline const std::string kSaveFailedBody =
      "Your prize could not be saved, so no tickets were spent. Please make room on the device and try again.";

  std::string itemKey;   // the list's selection preference
  std::string itemName;  // the entry's name
  std::string itemId;    // the save file's item id: the list's prefix + the name
  std::int32_t itemNumTickets = 0;

  glm::vec4 DefaultCellColor{1.0f};
  glm::vec4 RedeemCellColor{1.0f};
  glm::vec4 RedeemTextColor{1.0f};
  glm::vec4 RedeemIconBoxColor{1.0f};
  glm::vec4 SelectedColor{1.0f};
  glm::vec4 LockedCellColor{1.0f};
  glm::vec4 iconOriginalColor{1.0f};
  glm::vec4 iconHiddenColor{0.25f, 0.25f, 0.25f, 1.0f};

  // The cell's redemption was recorded and saved; it chose its entry; it asked for a rewarded video;
  // what it showed no longer holds (a confirmation that could not be honoured).
  engine::Event<const engine::EventArgs&> RedeemedItem;
  engine::Event<const engine::EventArgs&> SelectedItem;
  engine::Event<const engine::EventArgs&> PlayRewardedVideo;
  engine::Event<const engine::EventArgs&> RefreshRequested;

  void Awake() override;
  void OnDestroy() override;

  PrizesListCellViewPresenter* presenter() const { return prizesListCellViewPresenter.get(); }
  void SetIcon(std::shared_ptr<engine::Texture> sprite);
  std::shared_ptr<engine::Texture> GetIcon() const;
  float GetHeight() const;

  // The states.
  void SetFreeTickets();
  void SetSelectedCell();
  void SetGPCell(std::int32_t num);
  void SetRedeemedCell();
  void SetUseCell();
  void SetRedeemCell(std::int32_t num);

  // Button handlers.
  void ZoomIn();
  void AreYouSure();
  void Use();
  void FreeTickets();
  // The confirmed redemption.
  void RedeemItem();

 private:
  PrizeRoomHost* host() const;
  void SetColors(glm::vec4 cell, glm::vec4 iconBox);
  void SetIconTint(glm::vec4 tint);

  engine::Ref<PrizesListCellViewPresenter> prizesListCellViewPresenter;
  engine::Ref<engine::Component> host_;
  std::uint64_t iconId_ = 0, redeemId_ = 0, useId_ = 0, freeId_ = 0;
};

}  // namespace rolvex
