/*
 * Boots the game to its menu scene and drives the prize room by tapping elements by name, then
 * checks what is shown, which pictures are loaded and what is stored. The fixture's Tap waits for
 * the menu scene to come to rest before a test looks at anything. Steps that lead into a game
 * cannot use it, as rest here means the FE state, so they tap or load directly and wait for the
 * game state themselves. Layout checks compare screen rectangles, whose y grows upwards.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_interstitial_controller.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/element_finder.h"
#include "engine/ui/rect_transform.h"
#include "engine/screen.h"
#include "engine/ui/graphic.h"
#include "flow/fe.h"
#include "flow/load_manager.h"
#include "gameplay/main_game.h"
#include "gameplay/score_manager.h"
#include "persistence/player_prefs_manager.h"
#include "state/banner_room.h"
#include "state/game_state_manager.h"
#include "support/game_fixture.h"
#include "support/plate_picture.h"
#include "support/ui_clicks.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/view_presenter.h"
#include "ui/screens/prizes_items_controller.h"
#include "ui/screens/prizes_items_view_presenter.h"
#include "ui/screens/prizes_list_cell_controller.h"
#include "ui/screens/prizes_list_cell_view_presenter.h"

namespace {

using rolvex::ScoreManager;
using testing_support::RunUntil;

// The real menu scene, driven by tapping elements by name.
class PrizeRoom : public testing_support::GameFixture {
 protected:
  // The asset flag is set before Boot so that the boot sees it. A failed wait here is fatal, so
  // the test body does not run against a half-loaded menu.
  void SetUp() override {
    withGeneratedAssets = true;
    Boot("desktop");
    ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::FE::Find() && Visible("PlayButton") && Settled(); }));
  }
  // True only in the FE state with no load running. The prize room and its lists count as FE too,
  // since Tap waits for this after opening them; a running or paused game does not.
  static bool Settled() {
    auto* loader = rolvex::LoadManager::instance();
    return loader && !loader->isLoading && rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::FE;
  }
  // Several screens use the same element names, so one visible bearer of the name is enough.
  // Objects without a ViewPresenter are passed over.
  static bool Visible(const std::string& name) {
    for (engine::GameObject* o : engine::ui::FindAllNamed(name))
      if (auto* p = o->GetComponent<rolvex::ViewPresenter>(); p && p->IsVisible()) return true;
    return false;
  }
  // The assertions leave only this helper, not the calling test, which goes on with its next line.
  // A tap that starts a game would fail the wait, because the state then never returns to FE.
  void Tap(const std::string& name) {
    ASSERT_TRUE(engine::ui::Tap(name)) << name << " cannot be reached";
    ASSERT_TRUE(RunUntil(engine(), [] { return Settled(); }));
    Frames(2);
  }
  // Gives null when the menu scene is not loaded. The result belongs to the loaded scene, so look
  // it up again after a new Boot.
  template <class T>
  T* List() {
    engine::GameObject* fe = engine::GameObject::Find("FE");
    return fe ? fe->GetComponentInChildren<T>(true) : nullptr;
  }
  // Adds 1 for a cell that has an icon and 0 for an empty slot or a cell without one.
  static std::size_t Pictures(const rolvex::PrizesItemsController* list) {
    std::size_t n = 0;
    for (const auto& cell : list->cells()) n += cell && cell->GetIcon();
    return n;
  }
  // Without a label the result is an empty string, so a comparison fails with a message instead of
  // crashing.
  std::string BarText() {
    for (engine::GameObject* o : engine::ui::FindAllNamed("NumTicketsText"))
      if (auto* label = o->GetComponent<rolvex::LabelViewPresenter>()) return label->GetText();
    return {};
  }
};

// The three lists are looked up once and kept, as opening and closing their screens does not
// reload the scene. "PrizesButton" names both the main menu's way in and the room's button for the
// third list.
TEST_F(PrizeRoom, TheListsOpenFromTheMainMenuWithOnlyTheirOwnPictures) {
  Tap("PrizesButton");
  ASSERT_TRUE(Visible("BallsButton")) << "the prize room shows";
  rolvex::PrizesItemsController* balls = List<rolvex::PrizesBallsController>();
  rolvex::PrizesItemsController* tables = List<rolvex::PrizesTablesController>();
  rolvex::PrizesItemsController* prizes = List<rolvex::PrizesPrizesController>();
  struct Case {
    const char* button;
    rolvex::PrizesItemsController* open;
    // Counts of cells with a picture, so they must follow the lists when prizes are added or
    // removed.
    std::size_t pictures;
  } cases[] = {{"BallsButton", balls, 41}, {"TablesButton", tables, 5}, {"PrizesButton", prizes, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    EXPECT_TRUE(c.open->GetViewPresenter()->IsVisible());
    EXPECT_EQ(Pictures(c.open), c.pictures);
    // This also proves release: when the tables open, the balls list must be down to 0 after
    // holding 41.
    for (auto* other : {balls, tables, prizes})
      if (other != c.open) EXPECT_EQ(Pictures(other), 0u) << other->name();
    Tap("BackButton");
    EXPECT_TRUE(Visible("BallsButton")) << "back in the prize room";
  }
  Tap("MainMenuButton");
  EXPECT_TRUE(Visible("PlayButton"));
}

TEST_F(PrizeRoom, NoRowOfAListShowsOrTakesTapsUnderTheBottomBar) {
  // The bar under a list is see-through; a row scrolled under it would show dimly and still take a
  // tap on its redeem button, so the list's window ends where the bar begins.
  auto rectIn = [](const std::string& panel, const std::string& name) {
    // The three panels each have a "Viewport", so the name alone is not enough: the walk up the
    // parents finds the one inside the wanted panel.
    for (engine::GameObject* o : engine::ui::FindAllNamed(name))
      for (engine::Transform* t = &o->transform(); t; t = t->parent())
        if (t->gameObject().name() == panel) return o->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    // The empty rectangle would pass the comparison below (0 >= 0 + 0 - 0.5), so the failure has
    // to be recorded here.
    ADD_FAILURE() << panel << " has no " << name;
    return engine::Rect{};
  };
  Tap("PrizesButton");
  for (const char* panel : {"Panel_PrizesBalls", "Panel_PrizesTables", "Panel_PrizesPrizes"}) {
    SCOPED_TRACE(panel);
    // The viewport's lower edge is compared with the bar's upper edge. With a bar at y 0 and 100
    // high, the viewport may start at 99.5 or above; the half pixel allows for rounding.
    const engine::Rect viewport = rectIn(panel, "Viewport"), bar = rectIn(panel, "BottomMenuImage");
    // Screen rectangles count from the bottom.
    EXPECT_GE(viewport.y, bar.y + bar.height - 0.5f);
  }
}

TEST_F(PrizeRoom, TheCloseUpShowsTheFullSizePictureOnlyWhileItIsOpen) {
  Tap("PrizesButton");
  Tap("BallsButton");
  // The lists hold small pictures; the close-up swaps in the full-size one when it has loaded.
  Tap("IconButton");
  ASSERT_TRUE(Visible("PrizeButton")) << "the close-up shows";
  auto shownPath = [] {
    for (engine::GameObject* o : engine::ui::FindAllNamed("IconImage"))
      if (auto* image = o->GetComponent<engine::ui::Image>(); image && image->sprite) return image->sprite->path;
    return std::string();
  };
  // The first cell's picture is expected, so this relies on the tap above having reached the first
  // cell's button.
  const std::string listPicture = List<rolvex::PrizesBallsController>()->cells().at(0)->GetIcon()->path;
  EXPECT_TRUE(RunUntil(engine(), [&] { return shownPath() == listPicture + "_closeup"; }, 30)) << shownPath();
  // A weak pointer watches the texture without owning it; a shared one would keep it alive and the
  // last check could never pass.
  std::weak_ptr<engine::Texture> closeUp;
  for (engine::GameObject* o : engine::ui::FindAllNamed("IconImage"))
    if (auto* image = o->GetComponent<engine::ui::Image>()) closeUp = image->sprite;
  Tap("PrizeButton");
  EXPECT_FALSE(Visible("PrizeButton"));
  EXPECT_EQ(shownPath(), listPicture);
  Tap("BackButton");
  Tap("TablesButton");
  EXPECT_TRUE(closeUp.expired()) << "the full-size picture was released with the list's";
}

TEST_F(PrizeRoom, ARedeemedAndUsedBallIsTheOneTheNextGameRollsAndItOutlivesARestart) {
  ScoreManager::myTotalTickets = 1000;
  Tap("PrizesButton");
  Tap("BallsButton");
  // The full path picks one cell's buttons, where a bare name would not tell the cells apart.
  const std::string cell = "FE/UI/Canvas/Panel_PrizesBalls/Content/ScrollView/Viewport/Content/Cell_NatureDirt/";
  testing_support::ClickElement(engine(), cell + "RedeemButton");
  ASSERT_TRUE(Visible("YesButton")) << "the confirmation asks first";
  Tap("YesButton");
  // The ball costs 325: 1000 - 325 = 675.
  EXPECT_EQ(ScoreManager::myTotalTickets, 675);
  EXPECT_EQ(BarText(), "675") << "the currency bar shows the new total at once";
  testing_support::ClickElement(engine(), cell + "UseButton");
  EXPECT_EQ(rolvex::PlayerPrefsManager::GetSafeString("BallTexture"), "NatureDirt");

  // The next game rolls the chosen ball.
  Tap("BackButton");
  Tap("MainMenuButton");
  // Tapped directly, since the fixture's Tap would wait for the FE state that this tap leaves.
  ASSERT_TRUE(engine::ui::Tap("PlayButton"));
  ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME; }));
  auto* game = engine::FindObjectOfType<rolvex::MainGame>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->ballTexture(), "NatureDirt");

  // Quit and start again: the ball is still owned and chosen, the total still 675.
  Boot("desktop");
  ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::FE::Find() && Visible("PlayButton") && Settled(); }));
  EXPECT_EQ(ScoreManager::myTotalTickets, 675);
  Tap("PrizesButton");
  Tap("BallsButton");
  auto* balls = List<rolvex::PrizesBallsController>();
  // Stays false when no cell has the name, so a missing ball fails the test as well.
  bool selected = false;
  for (const auto& c : balls->cells())
    if (c && c->itemName == "NatureDirt") selected = c->presenter()->SelectedImage->IsVisible();
  EXPECT_TRUE(selected);
}

TEST_F(PrizeRoom, ThePauseMenuOpensThePrizeRoomOverTheMainMenu) {
  rolvex::LoadManager::instance()->LoadGame();
  ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME; }));
  rolvex::LoadManager::instance()->LoadFE(rolvex::GAME_STATE::PRIZES);
  // PRIZES only chooses the screen to open; the state still has to settle as FE.
  ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::FE::Find() && Settled(); }));
  Frames(2);
  EXPECT_TRUE(Visible("BallsButton")) << "the prize room shows";
  Tap("MainMenuButton");
  EXPECT_TRUE(Visible("PlayButton")) << "leaving it returns to the main menu";
}

TEST_F(PrizeRoom, TheTicketCounterMovesBelowAShownBanner) {
  // The banner takes the top of the screen on phones; the counter must stay in sight under it.
  auto counterTop = [] {
    const engine::Rect r = engine::ui::FindAllNamed("CurrencyBarButton").at(0)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return r.y + r.height;
  };
  Tap("PrizesButton");
  const float free = counterTop();
  rolvex::BannerRoom::Set(rolvex::BannerRoom::kBannerHeight);
  Frames(1);
  // The banner's height is in units of a 960-unit-high screen. On a screen 1920 pixels high each
  // unit is 2 pixels.
  const float room = rolvex::BannerRoom::kBannerHeight * static_cast<float>(engine::Screen::height()) / 960.0f;
  EXPECT_NEAR(counterTop(), free - room, 1.0f);
  // The room's screen moves down with it, so the counter does not land on its title.
  for (engine::GameObject* o : engine::ui::FindAllNamed("TitleImage")) {
    // Other screens have a "TitleImage" too; the grandparent's name picks the room's own.
    if (o->transform().parent()->parent()->gameObject().name() != "Panel_Prizes") continue;
    const engine::Rect title = o->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::Rect counter = engine::ui::FindAllNamed("CurrencyBarButton").at(0)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    EXPECT_GE(counter.y, title.y + title.height);
  }
  rolvex::BannerRoom::Set(0.0f);
  Frames(1);
  EXPECT_NEAR(counterTop(), free, 0.5f);
}

TEST_F(PrizeRoom, AClosedPrizeRoomDrawsNothingOverTheOtherScreens) {
  // Everything of the room must fade with its screen: a caption left out of the screen's groups
  // showed through the main menu's rate prompt.
  auto drawnInRoom = [] {
    std::vector<std::string> drawn;
    engine::ui::UiSystem::Get().Walk(engine::Screen::width(), engine::Screen::height(), [&](const engine::ui::UiNode& node) {
      auto* graphic = node.object->GetComponent<engine::ui::Graphic>();
      // The graphic's own alpha times that of its groups decides: 1.0 in a group faded to 0 gives
      // 0 and is skipped, 0.5 in a group at 0.5 gives 0.25 and counts as drawn.
      if (!graphic || !graphic->enabled() || graphic->color.a * node.alpha < 0.01f) return;
      for (engine::Transform* t = &node.object->transform(); t; t = t->parent())
        if (t->gameObject().name() == "Panel_Prizes") drawn.push_back(node.object->name());
    });
    return drawn;
  };
  // Comparing with an empty list, rather than asking for emptiness, prints the names of the
  // offenders on failure.
  EXPECT_EQ(drawnInRoom(), std::vector<std::string>{}) << "on the main menu";
  Tap("PrizesButton");
  // Shows that the search can find something, without which the two empty results would prove
  // nothing.
  EXPECT_FALSE(drawnInRoom().empty()) << "the open room draws";
  Tap("MainMenuButton");
  EXPECT_EQ(drawnInRoom(), std::vector<std::string>{}) << "after leaving it";
}

TEST_F(PrizeRoom, TheTicketSitsOnItsCounterPlateInTheMenusAndInTheGame) {
  // The ticket once hung past the plate's rounded left end, its edge over the background.
  auto expectOnPlate = [](const char* where) {
    engine::GameObject* ticket = nullptr;
    // More than one "Ticket" may exist, so only an active one directly on the currency bar's
    // button is taken.
    for (engine::GameObject* o : engine::ui::FindAllNamed("Ticket"))
      if (o->transform().parent() && o->transform().parent()->gameObject().name() == "CurrencyBarButton" && o->activeInHierarchy())
        ticket = o;
    ASSERT_NE(ticket, nullptr) << where;
    const testing_support::PlatePicture plate(ticket->transform().parent()->gameObject());
    ASSERT_TRUE(plate.ok()) << where << ": the plate has a picture";
    const engine::Rect r = ticket->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    // Six points are sampled, just inside the left and right edges at three heights. For a ticket
    // at x 100 and 50 wide, these lie at x 101 and 149.
    for (float u : {0.02f, 0.98f})
      for (float v : {0.1f, 0.5f, 0.9f})
        EXPECT_GT(plate.AlphaAt({r.x + u * r.width, r.y + v * r.height}), 0.5f)
            << where << ": the ticket's point (" << u << ", " << v << ") is off the plate";
  };
  expectOnPlate("main menu");
  ASSERT_TRUE(engine::ui::Tap("PlayButton"));
  ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME; }));
  Frames(2);
  ASSERT_TRUE(engine::ui::Tap("PauseButton"));
  ASSERT_TRUE(RunUntil(engine(), [] { return rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::PAUSE; }));
  // Lets the pause menu come to rest before its rectangles are measured.
  Frames(30);
  expectOnPlate("pause menu");
}

}  // namespace
