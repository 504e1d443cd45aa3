/*
 * Plays through the prize room's three lists, balls, tables and prizes, and checks which state a
 * cell shows, what redeeming or using an entry does, and which pictures stay in memory. A cell's
 * state follows from shared data: the ticket total, the games played, the saved items and the
 * chosen ball. Tests therefore set that data first and then open the list or call ShowListCells,
 * since a cell does not notice a value written directly. Redeeming goes through the host, which
 * queues a confirmation until the test calls Confirm. Saved results are read back from disk or
 * after a new Boot.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ad_interstitial_controller.h"
#include "ads/ad_interstitial_view_presenter.h"
#include "ads/admob.h"
#include "app/test_ad_presenter.h"
#include "engine/audio.h"
#include "platform/sandbox/sandbox_ads_sdk.h"
#include "engine/resources.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/input.h"
#include "gameplay/score_manager.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/save_load_manager.h"
#include "support/prize_room_fixture.h"
#include "ui/presenters/label_view_presenter.h"
#include "ui/presenters/scroll_view_presenter.h"
#include "ui/screens/prizes_list_cell_view_presenter.h"

namespace {

using rolvex::PlayerPrefsManager;
using rolvex::ScoreManager;

// ShownElements looks for these names and no others, so a cell element missing here could be shown
// wrongly without a test noticing.
const std::vector<std::string> kElements = {"IconButton",  "TicketImage", "NumText",         "UseButton",
                                            "RedeemButton", "SelectedImage", "GPImage",      "LockImage",
                                            "FreeTicketsImage", "FreeTicketsText", "FreeTicketsButton"};

class PrizeLists : public testing_support::PrizeListsFixture {
 protected:
  // Gives the visible elements as a set, so one comparison catches both an element that is missing
  // and one that should be hidden.
  std::set<std::string> ShownElements(rolvex::PrizesItemsController* list, const std::string& entry) {
    std::set<std::string> shown;
    for (const auto& e : kElements)
      if (Shown(list, entry, e)) shown.insert(e);
    return shown;
  }
  // The text is returned as the player reads it, with the "x " before a price and the comma in
  // thousands.
  std::string NumText(rolvex::PrizesItemsController* list, const std::string& entry) {
    return Cell(list, entry)->presenter()->NumText->GetText();
  }
  glm::vec4 Background(rolvex::PrizesItemsController* list, const std::string& entry) {
    return Cell(list, entry)->presenter()->CellBackgroundImage->image()->color;
  }
  // The picture is image 0 of the icon button; its colour is the tint that dims an entry.
  glm::vec4 IconTint(rolvex::PrizesItemsController* list, const std::string& entry) {
    return Cell(list, entry)->presenter()->IconButton->GetImage(0)->color;
  }
  // The save file as written, read back into a fresh record.
  rolvex::GameDataVO SavedRecord() {
    // Reads the file through the live manager: the current record is set aside, replaced by an
    // empty one, loaded from disk, copied and put back. Without the emptying, a value the file
    // lacks could still be there from the running game and pass for a saved one.
    rolvex::SaveLoadManager& saves = rolvex::SaveLoadManager::instance();
    const rolvex::GameDataVO live = saves.gameData();
    saves.SetGameData({});
    saves.LoadData();
    rolvex::GameDataVO saved = saves.gameData();
    saves.SetGameData(live);
    return saved;
  }
};

// One row for each kind of state, with the data chosen to sit at the edges. With 324 tickets
// NatureDirt at 325 is one short and gets no RedeemButton, while NatureStone at 175 gets one. With
// no games played NaturePebbles is locked, and its number 1 is the count of games that frees it.
TEST_F(PrizeLists, EachCellShowsTheStateItsEntryIsIn) {
  struct Case {
    const char* list;
    const char* entry;
    std::set<std::string> shown;
    const char* colour;  // which of the cell's colours the plate takes
    const char* number = "";
  } cases[] = {
      {"balls", "FreeTickets", {"FreeTicketsImage", "FreeTicketsText", "FreeTicketsButton"}, "RedeemText"},
      {"balls", "Classic", {"IconButton", "SelectedImage"}, "Selected"},
      {"balls", "NaturePebbles", {"IconButton", "NumText", "GPImage", "LockImage"}, "Locked", "1"},
      {"prizes", "prize_trophy_diamond", {"IconButton", "NumText", "GPImage", "LockImage"}, "Locked", "10,000"},
      {"prizes", "prizes_zombie_chainsaw", {"IconButton"}, "Default"},  // a pack entry is never locked
      {"prizes", "prizes_nature_leaf_fig", {"IconButton"}, "Default"},  // redeemed before
      {"balls", "ZombieFirstAidKit", {"IconButton", "UseButton"}, "Default"},
      {"tables", "Ninja", {"IconButton", "UseButton"}, "Default"},
      {"balls", "NatureDirt", {"IconButton", "TicketImage", "NumText"}, "Redeem", "x 325"},
      {"balls", "NatureStone", {"IconButton", "TicketImage", "NumText", "RedeemButton"}, "Redeem", "x 175"},
      {"tables", "Space", {"IconButton", "TicketImage", "NumText"}, "Redeem", "x 9,925"},
  };
  ScoreManager::myTotalTickets = 324;
  ScoreManager::myGamesPlayed = 0;
  // Marks the leaf as redeemed without paying for it. The key is the kind of entry, a dash and the
  // entry's name, as in Ball-NatureDirt further down. It has to be there before the lists are
  // opened.
  rolvex::SaveLoadManager::instance().gameData().AddItem("Prize-prizes_nature_leaf_fig", true);
  for (auto* list : {balls, tables, prizes}) Open(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.entry);
    auto* list = std::string(c.list) == "balls" ? balls : std::string(c.list) == "tables" ? tables : prizes;
    ASSERT_NE(Cell(list, c.entry), nullptr);
    EXPECT_EQ(ShownElements(list, c.entry), c.shown);
    const auto* cell = Cell(list, c.entry);
    const std::string colour = c.colour;
    // A colour name that matches none of the four tests falls through to the default colour, so a
    // misspelt name in the table is compared with DefaultCellColor.
    const glm::vec4 expected = colour == "RedeemText" ? cell->RedeemTextColor
                               : colour == "Selected" ? cell->SelectedColor
                               : colour == "Locked"   ? cell->LockedCellColor
                               : colour == "Redeem"   ? cell->RedeemCellColor
                                                      : cell->DefaultCellColor;
    EXPECT_EQ(Background(list, c.entry), expected);
    // Rows without a number are those whose NumText is hidden, so there is no text worth
    // comparing.
    if (*c.number) {
      EXPECT_EQ(NumText(list, c.entry), c.number);
    }
  }
  // An unaffordable or locked picture is dimmed; an affordable one is not.
  EXPECT_EQ(IconTint(balls, "NatureDirt"), Cell(balls, "NatureDirt")->iconHiddenColor);
  EXPECT_EQ(IconTint(balls, "NaturePebbles"), Cell(balls, "NaturePebbles")->iconHiddenColor);
  // White leaves the picture's own colours as they are, which is how an undimmed icon is
  // recognised.
  EXPECT_EQ(IconTint(balls, "NatureStone"), glm::vec4(1.0f));
  // The colours differ from one another, so each state reads at a glance.
  const auto* cell = Cell(balls, "Classic");
  // The colours are copied into vectors because a set needs an ordering, which glm vectors do not
  // offer. Two equal colours would collapse into one and bring the size below 5.
  std::set<std::vector<float>> colours;
  for (glm::vec4 c : {cell->DefaultCellColor, cell->RedeemCellColor, cell->RedeemTextColor, cell->SelectedColor,
                      cell->LockedCellColor})
    colours.insert({c.r, c.g, c.b, c.a});
  EXPECT_EQ(colours.size(), 5u);

  // After one game the pebble ball is free to use; the chosen ball shows as chosen even while locked.
  ScoreManager::myGamesPlayed = 1;
  // SpaceSaturn was not unlocked, yet as the chosen ball it shows SelectedImage without a lock.
  // Classic loses that mark in the same refresh and offers UseButton again.
  PlayerPrefsManager::SetSafeString("BallTexture", "SpaceSaturn");
  balls->ShowListCells(true, false);
  EXPECT_EQ(ShownElements(balls, "NaturePebbles"), (std::set<std::string>{"IconButton", "UseButton"}));
  EXPECT_EQ(ShownElements(balls, "SpaceSaturn"), (std::set<std::string>{"IconButton", "SelectedImage"}));
  EXPECT_EQ(ShownElements(balls, "Classic"), (std::set<std::string>{"IconButton", "UseButton"}));
}

// Neighbouring cells are h - 1 apart, so they overlap by one unit, and the content is 42 such
// steps high. The distances are taken from the earlier cell to the later one and are positive, so
// the list runs downwards.
TEST_F(PrizeLists, TheColumnStacksTheCellsAndScrollsToTheChosenOne) {
  const auto& cells = balls->cells();
  ASSERT_EQ(cells.size(), 42u);
  const float h = cells[0]->GetHeight();
  auto y = [](const rolvex::PrizesListCellController* c) {
    return c->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
  };
  for (std::size_t i = 1; i < cells.size(); ++i) EXPECT_FLOAT_EQ(y(cells[i - 1].get()) - y(cells[i].get()), h - 1.0f);
  EXPECT_FLOAT_EQ(y(cells.front().get()), -y(cells.back().get())) << "the column is centred on the content";
  auto* scroll = balls->GetViewPresenter()->ScrollView.get();
  EXPECT_FLOAT_EQ(scroll->GetContentHeight(), (h - 1.0f) * 42.0f);

  // These two balls rest at the limits of the scroll range, 1 being the top and 0 the bottom.
  struct Case {
    const char* ball;
    float position;
  } cases[] = {{"Classic", 1.0f}, {"NinjaSuma", 0.0f}};
  for (const Case& c : cases) {
    PlayerPrefsManager::SetSafeString("BallTexture", c.ball);
    Open(balls);
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), c.position) << c.ball;
  }
  // A ball in the middle scrolls to its own place: index 20 of a column 42 long.
  PlayerPrefsManager::SetSafeString("BallTexture", "ExclusiveFruitOrange");
  Open(balls);
  // This is the number of cells that do not fit in the viewport, which is the whole scroll range
  // counted in cells. If 5 cells fitted, 37 would be left, and index 20 would give 1 - 20 / 37,
  // about 0.46.
  const float rest = 42.0f - scroll->GetViewportHeight() / (h - 1.0f);
  EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f - 20.0f / rest, 1e-4f);
  // The prize list always opens at the top.
  prizes->GetViewPresenter()->ScrollView->SetVerticalNormalizedPosition(0.3f);
  // The list was just moved to 0.3, so reading 1 afterwards shows that opening it reset the
  // position.
  Open(prizes);
  EXPECT_FLOAT_EQ(prizes->GetViewPresenter()->ScrollView->GetVerticalNormalizedPosition(), 1.0f);
}

// Follows one purchase from the button to the disk: 1000 tickets less the 325 for NatureDirt leave
// 675 in the running game, in the saved file and after a restart.
TEST_F(PrizeLists, RedeemingSpendsTheTicketsSavesTheItemAndSurvivesARestart) {
  ScoreManager::myTotalTickets = 1000;
  Open(balls);
  ASSERT_TRUE(Shown(balls, "NatureDirt", "RedeemButton"));
  ClickCell(balls, "NatureDirt", "RedeemButton");
  ASSERT_EQ(host->confirmations.size(), 1u) << "redeeming asks first";
  EXPECT_EQ(ScoreManager::myTotalTickets, 1000) << "nothing is spent before the answer";
  int redeemed = 0;
  // The handler is added between the question and the answer, so the one event it counts was
  // raised by the confirmation.
  balls->RedeemedItem.Add([&](const engine::EventArgs&) { ++redeemed; });
  host->Confirm();
  EXPECT_EQ(redeemed, 1);
  EXPECT_EQ(ScoreManager::myTotalTickets, 675);
  EXPECT_EQ(ShownElements(balls, "NatureDirt"), (std::set<std::string>{"IconButton", "UseButton"}));
  // The item and the lowered total must be in the same save; one without the other would give the
  // ball away or take tickets for nothing.
  const rolvex::GameDataVO saved = SavedRecord();
  EXPECT_TRUE(saved.GetItemState("Ball-NatureDirt"));
  EXPECT_EQ(saved.stats.tickets, 675);

  // The application starts again on the same device.
  Boot("desktop");
  EXPECT_EQ(ScoreManager::myTotalTickets, 675);
  Open(balls);
  EXPECT_EQ(ShownElements(balls, "NatureDirt"), (std::set<std::string>{"IconButton", "UseButton"}));
}

// A confirmation may be answered long after it was asked, so the conditions have to be checked
// again at the answer. The first yes takes 325 from 400 and leaves 75; at the second the ball is
// already owned and 75 would not cover it either.
TEST_F(PrizeLists, AConfirmationSpendsOnlyWhatIsStillThereToSpend) {
  ScoreManager::myTotalTickets = 400;
  Open(balls);
  // Two taps on the button before the first answer, then both answered yes.
  ClickCell(balls, "NatureDirt", "RedeemButton");
  ClickCell(balls, "NatureDirt", "RedeemButton");
  ASSERT_EQ(host->confirmations.size(), 2u);
  host->Confirm();
  host->Confirm();
  EXPECT_EQ(ScoreManager::myTotalTickets, 75) << "the item is paid for once";

  // The total falls below the cost between the question and the answer.
  ClickCell(balls, "NatureStone", "RedeemButton");
  ASSERT_TRUE(host->confirmations.empty()) << "75 tickets do not offer a 175-ticket ball";
  ScoreManager::myTotalTickets = 200;
  // The total was written directly, so the cell has to be refreshed before it offers the button
  // for 175. It then drops to 100 with the question still open, and the yes must neither spend
  // tickets nor add the item.
  balls->ShowListCells(true, false);
  ClickCell(balls, "NatureStone", "RedeemButton");
  ScoreManager::myTotalTickets = 100;
  host->Confirm();
  EXPECT_EQ(ScoreManager::myTotalTickets, 100);
  EXPECT_FALSE(rolvex::SaveLoadManager::instance().gameData().GetItemState("Ball-NatureStone"));
  EXPECT_FALSE(Shown(balls, "NatureStone", "RedeemButton")) << "the cell shows the state that holds now";
}

// Redeeming changes the total and the record before the outcome of the save is known, so a failed
// save has to take both back. The cell must then offer the entry again, and the player gets a
// single alert.
TEST_F(PrizeLists, ARedemptionTheSaveCannotHoldIsUndoneAndThePlayerIsTold) {
  Boot("android");
  // Out of the way: the start-up house ad over everything.
  auto* ad = rolvex::AdInterstitialController::instance();
  // The ad comes up some frames after the start. Hiding it earlier would not help, since it would
  // still appear later and cover the list.
  ASSERT_TRUE(testing_support::RunUntil(engine(), [&] { return ad->viewPresenter() && ad->viewPresenter()->IsVisible(); }));
  ad->Show(false);
  ScoreManager::myTotalTickets = 5000;
  Open(tables);
  // The save file's place is taken by a folder: every write fails, as on a full or read-only disk.
  const std::filesystem::path file = rolvex::SaveLoadManager::WritePath();
  std::filesystem::remove(file);
  // The inner folder keeps the blocking folder from being empty, so a plain remove of the save
  // path fails as well. It is also why the clean-up at the end needs remove_all.
  std::filesystem::create_directories(file / "blocked");
  ASSERT_TRUE(Shown(tables, "Nature", "RedeemButton"));
  ClickCell(tables, "Nature", "RedeemButton");
  host->Confirm();
  EXPECT_EQ(ScoreManager::myTotalTickets, 5000) << "the tickets come back";
  EXPECT_FALSE(rolvex::SaveLoadManager::instance().gameData().GetItemState("Table-Nature"));
  EXPECT_TRUE(Shown(tables, "Nature", "RedeemButton"));
  int alerts = 0;
  // The plugin records other native calls too, so a call counts only if it is an alert whose first
  // argument is the title for a failed save.
  for (const auto& call : plugin()->calls())
    alerts += call.method == "_ShowAlert" && !call.args.empty() &&
              call.args[0] == rolvex::PrizesListCellController::kSaveFailedTitle;
  EXPECT_EQ(alerts, 1);
  std::filesystem::remove_all(file);
}

// Using a ball stores its name as the preference and updates two cells at once: the new one gains
// SelectedImage, and Classic gets its UseButton back.
TEST_F(PrizeLists, UseChoosesTheEntryAndTheCloseUpKeepsTheTint) {
  Open(balls);
  ClickCell(balls, "ZombieFirstAidKit", "UseButton");
  EXPECT_EQ(PlayerPrefsManager::GetSafeString("BallTexture"), "ZombieFirstAidKit");
  EXPECT_EQ(ShownElements(balls, "ZombieFirstAidKit"), (std::set<std::string>{"IconButton", "SelectedImage"}));
  EXPECT_EQ(ShownElements(balls, "Classic"), (std::set<std::string>{"IconButton", "UseButton"}));

  // With no tickets NatureDirt is dimmed. Its icon can still be tapped, and the close-up must
  // receive the dimmed tint, not plain white.
  ScoreManager::myTotalTickets = 0;
  balls->ShowListCells(true, false);
  ClickCell(balls, "NatureDirt", "IconButton");
  EXPECT_EQ(host->overlays, 1);
  EXPECT_EQ(host->overlayColor, Cell(balls, "NatureDirt")->iconHiddenColor);
}

TEST_F(PrizeLists, OnlyTheOpenListsPicturesStayInMemory) {
  // What opening a list does to the icon sets: the other two lists let go of their pictures, what
  // nothing references any more is released, and this list's pictures load one after another.
  auto open = [&](rolvex::PrizesItemsController* list) {
    // The other lists have to let go first, because the clean-up started below releases only what
    // nothing references.
    for (auto* other : {balls, tables, prizes})
      if (other != list) other->UnloadIconAssets();
    bool done = false;
    // The routine captures nothing and takes what it needs as parameters, since those are kept
    // with a suspended coroutine while captures stay in the lambda object. The flag is passed by
    // reference, which holds because open waits for it before returning.
    auto run = [](engine::AsyncOperationPtr unload, rolvex::PrizesItemsController* l, bool& d) -> engine::Routine {
      co_await unload;
      co_await l->LoadIconAssets();
      d = true;
    };
    // The unload starts while the arguments are evaluated, and the routine waits for it before
    // loading, so old and new pictures are not brought in side by side.
    host->StartRoutine(run(engine::Resources::UnloadUnusedAssets(), list, done));
    ASSERT_TRUE(testing_support::RunUntil(engine(), [&] { return done; }, 2000));
  };
  // Weak pointers let the test watch the pictures without keeping them alive; shared ones would
  // make the later counts of 0 impossible.
  auto pictures = [](rolvex::PrizesItemsController* list) {
    std::vector<std::weak_ptr<engine::Texture>> out;
    for (const auto& cell : list->cells())
      if (auto icon = cell->GetIcon()) out.push_back(icon);
    return out;
  };
  auto resident = [](const std::vector<std::weak_ptr<engine::Texture>>& set) {
    return std::count_if(set.begin(), set.end(), [](const auto& w) { return !w.expired(); });
  };
  open(balls);
  const auto ballPictures = pictures(balls);
  EXPECT_EQ(ballPictures.size(), 41u) << "every ball but the free-tickets entry has a picture";
  open(tables);
  const auto tablePictures = pictures(tables);
  EXPECT_EQ(tablePictures.size(), 5u);
  EXPECT_EQ(resident(ballPictures), 0) << "the balls' pictures were released";
  open(prizes);
  EXPECT_EQ(pictures(prizes).size(), 75u);
  EXPECT_EQ(resident(tablePictures), 0);
  // With the prizes open, the cells of the other two lists hold no picture at all.
  EXPECT_EQ(pictures(balls).size() + pictures(tables).size(), 0u);
}

// Goes the whole way from the cell's button through a sandbox ad to the payment. The settings file
// is written before the SDK reads its folder, and the SDK is handed over before Boot, so that the
// application starts with it.
TEST_F(PrizeLists, TheFreeTicketsCellPaysThroughTheRewardedVideo) {
  std::ofstream(dataDir() / "ads-sandbox.json") << R"({"rewarded": {"latency": 0.2, "duration": 2}, "banner": {"latency": 0.2}})";
  auto presenter = std::make_shared<app::TestAdPresenter>(rolvex::kStartScene);
  auto sandbox = platform::SandboxAdsSdk::FromDataDirectory(dataDir());
  sandbox->SetPresenter(presenter);
  UseAdsSdk(sandbox);
  Boot("android");
  auto* ad = rolvex::AdInterstitialController::instance();
  // Two things must be ready: the start-up ad has to be visible so that it can be hidden, and the
  // rewarded video has to be loaded so that the button has something to play.
  ASSERT_TRUE(testing_support::RunUntil(engine(), [&] {
    return ad->viewPresenter() && ad->viewPresenter()->IsVisible() && rolvex::Admob::instance()->RewardedVideoIsLoaded();
  }));
  ad->Show(false);
  ScoreManager::SetTickets(300);
  Open(balls);
  ClickCell(balls, "FreeTickets", "FreeTicketsButton");
  app::TestAdScreen* screen = presenter->Screen();
  ASSERT_TRUE(screen->isShowingAd()) << "the cell asks for the rewarded video";
  Frames(3 * 60);
  testing_support::ClickOn(engine(), screen->view()->CloseButton.get());
  ASSERT_FALSE(screen->isShowingAd());
  Frames(30);
  // The payment is read after the player has dismissed the alert: 300 tickets and a reward of 20
  // make 320.
  ASSERT_TRUE(plugin()->PressDialogButton()) << "the reward alert";
  Frames(1);
  EXPECT_EQ(ScoreManager::GetTickets(), 320);
  engine::AudioListener::SetPause(false);
  // The lists show the new total the next time they are shown: 320 now buys the 250-ticket ball.
  balls->ShowListCells(true, false);
  EXPECT_TRUE(Shown(balls, "NatureFlowers", "RedeemButton"));
}

}  // namespace

namespace {

// The prize room with the keyboard alone: the focus walks down the long list of balls cell by
// cell, the list scrolling with it, across to a cell's Use button, and Enter there chooses it.
TEST_F(PrizeLists, TheKeyboardWalksTheListAndEnterUsesABall) {
  PlayerPrefsManager::SetSafeString("BallTexture", "Classic");
  Open(balls);
  auto& input = engine::Input::state();
  // Key down and key up get a frame each; with both in one frame, or without the release, repeated
  // presses could not be told apart.
  auto press = [&](engine::KeyCode key) {
    input.KeyEvent(key, true);
    Frames(1);
    input.KeyEvent(key, false);
    Frames(1);
  };
  // The parent's name is included because the button names repeat from cell to cell; IconButton
  // alone would not say which ball has the focus.
  auto focusedPath = [] {
    engine::GameObject* f = engine::ui::FocusNavigator::Get().focused();
    return f ? f->transform().parent()->gameObject().name() + "/" + f->name() : std::string();
  };
  std::vector<std::string> visited;
  // The limit of 60 is above the 42 cells of the list, so a focus that gets stuck ends the loop
  // and fails the check below, which prints the path walked.
  for (int i = 0; i < 60 && focusedPath() != "Cell_ZombieFirstAidKit/IconButton"; ++i) {
    press(engine::KeyCode::DownArrow);
    visited.push_back(focusedPath());
  }
  ASSERT_EQ(focusedPath(), "Cell_ZombieFirstAidKit/IconButton") << ::testing::PrintToString(visited);
  EXPECT_GT(visited.size(), 10u) << "the cell lies beyond the first view";
  press(engine::KeyCode::RightArrow);
  ASSERT_EQ(focusedPath(), "Cell_ZombieFirstAidKit/UseButton");
  press(engine::KeyCode::Return);
  // Enter on the focused button stores the same preference as a click on it does in the earlier
  // test.
  EXPECT_EQ(PlayerPrefsManager::GetSafeString("BallTexture"), "ZombieFirstAidKit");
}

}  // namespace
