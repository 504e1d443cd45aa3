#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "prizes/prizes_manager.h"

namespace rolvex {

class PrizesItemsViewPresenter;
class PrizesListCellController;
class PrizeRoomHost;

// One list of the prize room: a column of cells, one per catalogue entry in catalogue order, each in
// the state the player's tickets, games and redemptions give it. Its icons are loaded only while the
// list is the one open. The three lists differ only in the values their creation sets.
class PrizesItemsController : public engine::Component {
 public:
  PrizesManager::PrizeList items;
  std::string keyId;         // the selection preference
  std::string itemPrefixId;  // prefix of the save file's item ids
  std::string analyticsFromScreen;
  std::string viewPresenterPath;
  std::string cellPath;

  // A cell's redemption was saved (the prize room and the currency bar refresh on it).
  engine::Event<const engine::EventArgs&> RedeemedItem;

  void Awake() override;
  void OnDestroy() override;

  engine::Routine LoadAssets();
  void UnloadAssets();
  // Loads the entries' pictures together and gives each to its cell, in catalogue order.
  engine::Routine LoadIconAssets();
  // Takes every cell's picture away, so the pictures can be released.
  void UnloadIconAssets();
  void ShowListCells(bool show, bool updatePosition);

  void Back();
  bool IsSelected(const std::string& name) const;

  PrizesItemsViewPresenter* GetViewPresenter() const { return prizesItemsViewPresenter.get(); }
  const std::vector<engine::Ref<PrizesListCellController>>& cells() const { return listCells; }

 protected:
  // Sets the values that tell the lists apart.
  virtual void Configure() = 0;

 private:
  PrizeRoomHost* host() const;
  void OnPlayRewardedVideo();

  engine::Ref<PrizesItemsViewPresenter> prizesItemsViewPresenter;
  std::vector<engine::Ref<PrizesListCellController>> listCells;
  engine::Ref<engine::Component> host_;
  std::uint64_t backId_ = 0;
  std::uint64_t iconLoads_ = 0;  // a newer icon load or an unload ends an older load
};

class PrizesBallsController : public PrizesItemsController {
 protected:
  void Configure() override;
};

class PrizesTablesController : public PrizesItemsController {
 protected:
  void Configure() override;
};

class PrizesPrizesController : public PrizesItemsController {
 protected:
  void Configure() override;
};

}  // namespace rolvex
