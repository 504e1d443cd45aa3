#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "flow/game_flow.h"
#include "flow/load_manager.h"
#include "support/game_fixture.h"
#include "support/ui_clicks.h"
#include "ui/presenters/view_presenter.h"
#include "ui/screens/prize_room_host.h"
#include "ui/screens/prizes_items_controller.h"
#include "ui/screens/prizes_items_view_presenter.h"
#include "ui/screens/prizes_list_cell_controller.h"

namespace testing_support {

// Stands in for the menu scene around the prize lists: records what the lists ask of it, keeps the
// confirmations for the test to answer, and saves through the real application flow.
class TestPrizeRoomHost : public engine::Component, public rolvex::PrizeRoomHost {
 public:
  void Back() override { ++backs; }
  void ShowPrizesOverlay(std::shared_ptr<engine::Texture> sprite, glm::vec4 color) override {
    overlaySprite = std::move(sprite);
    overlayColor = color;
    ++overlays;
  }
  void ShowAreYouSureOverlay(std::function<void()> confirm) override { confirmations.push_back(std::move(confirm)); }
  void OverlaysBack() override { ++overlaysBack; }
  bool SaveGameData() override { return rolvex::GameFlow::instance()->SaveGameData(); }
  void LoadGameData() override { rolvex::GameFlow::instance()->LoadGameData(); }

  // Answers the oldest open confirmation with yes.
  void Confirm() {
    ASSERT_FALSE(confirmations.empty()) << "no confirmation is open";
    auto confirm = std::move(confirmations.front());
    confirmations.erase(confirmations.begin());
    confirm();
  }

  int backs = 0, overlays = 0, overlaysBack = 0;
  std::shared_ptr<engine::Texture> overlaySprite;
  glm::vec4 overlayColor{0.0f};
  std::vector<std::function<void()>> confirmations;
};

// The three prize lists, with their panels and cells, under a stand-in host in a running game
// (start scene and menu scene loaded). Tickets and games played are set before the lists show.
class PrizeListsFixture : public GameFixture {
 protected:
  void SetUp() override {
    withGeneratedAssets = true;
    Boot("desktop");
  }

  void Boot(const std::string& device) {
    GameFixture::Boot(device);
    // The menu scene is up (its screens loaded) before the lists go over it.
    Frames(2);
    ASSERT_TRUE(RunUntil(engine(), [] { return !rolvex::LoadManager::instance()->isLoading; }));
    engine::GameObject* root = engine::GameObject::Create("PrizeRoomTest");
    host = root->AddComponent<TestPrizeRoomHost>();
    balls = MakeList<rolvex::PrizesBallsController>(root, "PrizesBallsController");
    tables = MakeList<rolvex::PrizesTablesController>(root, "PrizesTablesController");
    prizes = MakeList<rolvex::PrizesPrizesController>(root, "PrizesPrizesController");
    bool loaded = false;
    host->StartRoutine(LoadAll(loaded));
    ASSERT_TRUE(RunUntil(engine(), [&] { return loaded; })) << "the lists did not load";
    for (auto* list : {balls, tables, prizes})
      ASSERT_TRUE(list->GetViewPresenter() && list->cells().size() == list->items.size()) << list->name();
  }

  // Shows a list screen as the front end does once its icons are in.
  void Open(rolvex::PrizesItemsController* list) {
    list->GetViewPresenter()->Show(true);
    list->ShowListCells(true, true);
    Frames(1);
  }

  // The path of an element of a list's cell, for clicking and for reading what shows.
  std::string CellPath(rolvex::PrizesItemsController* list, const std::string& entry, const std::string& element) {
    return list->name() + "/Canvas/" + list->GetViewPresenter()->name() + "/Content/ScrollView/Viewport/Content/Cell_" +
           entry + (element.empty() ? "" : "/" + element);
  }
  // Scrolls the cell into view, as a player would, and presses one of its elements.
  void ClickCell(rolvex::PrizesItemsController* list, const std::string& entry, const std::string& element) {
    const auto& cells = list->cells();
    auto* scroll = list->GetViewPresenter()->ScrollView.get();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!cells[i] || cells[i]->itemName != entry) continue;
      const float step = cells[i]->GetHeight() - 1.0f;
      const float rest = static_cast<float>(cells.size()) - scroll->GetViewportHeight() / step;
      scroll->SetVerticalNormalizedPosition(rest <= 0.0f ? 1.0f : std::clamp(1.0f - static_cast<float>(i) / rest, 0.0f, 1.0f));
    }
    Frames(1);
    ClickElement(engine(), CellPath(list, entry, element));
  }
  rolvex::PrizesListCellController* Cell(rolvex::PrizesItemsController* list, const std::string& entry) {
    engine::GameObject* object = engine::GameObject::Find(CellPath(list, entry, ""));
    return object ? object->GetComponent<rolvex::PrizesListCellController>() : nullptr;
  }
  bool Shown(rolvex::PrizesItemsController* list, const std::string& entry, const std::string& element) {
    engine::GameObject* object = engine::GameObject::Find(CellPath(list, entry, element));
    auto* presenter = object ? object->GetComponent<rolvex::ViewPresenter>() : nullptr;
    return presenter && presenter->IsVisible();
  }

  TestPrizeRoomHost* host = nullptr;
  rolvex::PrizesItemsController* balls = nullptr;
  rolvex::PrizesItemsController* tables = nullptr;
  rolvex::PrizesItemsController* prizes = nullptr;

 private:
  template <class T>
  T* MakeList(engine::GameObject* root, const std::string& name) {
    engine::GameObject* owner = engine::GameObject::Create(name, &root->transform());
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", &owner->transform());
    canvas->AddComponent<engine::ui::RectTransform>();
    // Over the menu scene's screens, as the lists are in the front end, under its overlays.
    canvas->AddComponent<engine::ui::Canvas>()->sortingOrder = 15;
    return owner->AddComponent<T>();
  }
  engine::Routine LoadAll(bool& done) {
    co_await balls->LoadAssets();
    co_await prizes->LoadAssets();
    co_await tables->LoadAssets();
    done = true;
  }
};

}  // namespace testing_support
