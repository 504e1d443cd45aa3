/*
 * Pins down the prize catalogue that PrizesManager loads, the games-played reward schedule built
 * with it, and the default save document that has to list the same items. ManagerScene boots an
 * engine whose first frame makes the manager build; the PrizeCatalogue fixture gives a test its
 * own such scene, and DefaultDataDocument adds the parsed XML on top. The lifecycle tests make
 * their own scenes, some over a TempResourceRoot with a hand-written catalogue, which must be
 * written before the scene because the load happens inside the scene's constructor.
 * GameFlow::isClassic is shared by the whole process, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include "support/log_capture.h"
#include <pugixml.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "flow/game_flow.h"
#include "prizes/prizes_manager.h"

namespace rolvex {
namespace {

namespace fs = std::filesystem;

using testing_support::LogCapture;

// One engine with a start scene whose "GameEngine" object carries the manager; the first frame
// runs Start and so builds the catalogue.
class ManagerScene {
 public:
  // With runFirstFrame true the catalogue is read before the constructor returns, so resource
  // files, log capture and the edition flag have to be in place beforehand. With false the manager
  // exists but Start has not run, which lets a test look at the unbuilt state or call Build
  // itself.
  explicit ManagerScene(std::string resourceRoot = ROLVEX_RESOURCE_DIR, bool runFirstFrame = true)
      : engine_(engine::EngineConfig{.resourceRoots = {std::move(resourceRoot)}}) {
    // The callback runs within LoadScene, which is why manager() can be used as soon as the
    // constructor returns, even if no frame has run. It writes through the captured this, so a
    // ManagerScene has to stay at the address where it was constructed.
    engine_.scenes().Register("Start", [this](engine::Scene&) {
      manager_ = engine::GameObject::Create("GameEngine")->AddComponent<PrizesManager>();
    });
    engine_.scenes().LoadScene("Start");
    if (runFirstFrame) RunFrame();
  }

  void RunFrame() { engine_.RunFrame(1.0f / 60.0f); }
  engine::Engine& engine() { return engine_; }
  PrizesManager& manager() { return *manager_; }

 private:
  engine::Engine engine_;
  // Not owned here: the component goes away with its game object, so neither this pointer nor the
  // reference from manager() may be used after the scene is unloaded.
  PrizesManager* manager_ = nullptr;
};

// Owns a directory laid out like a resource root. Declare it before the ManagerScene that reads
// it: locals are destroyed in reverse order, so the engine is gone before the files are removed.
class TempResourceRoot {
 public:
  TempResourceRoot() {
    std::random_device random;
    // create_directory returns false when the directory already exists, so the loop draws new
    // names until this object is the one that made it. Accepting an existing directory would let
    // the destructor delete files that belong to something else.
    do {
      path = fs::temp_directory_path() / ("rolvex-prizes-test-" + std::to_string(random()) + std::to_string(random()));
    } while (!fs::create_directory(path));
    fs::create_directory(path / "GameData");
  }
  ~TempResourceRoot() {
    // With an error code, remove_all reports a filesystem failure instead of throwing; an
    // exception leaving a destructor would end the whole test run.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // A copy would hold the same path, and whichever of the two was destroyed first would remove the
  // directory under the other.
  TempResourceRoot(const TempResourceRoot&) = delete;
  TempResourceRoot& operator=(const TempResourceRoot&) = delete;

  void WriteCatalogue(const std::string& text) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and a
    // scene created afterwards reads the full text.
    std::ofstream(path / "GameData" / "catalogue.json", std::ios::binary) << text;
  }

  fs::path path;
};

// ---- the catalogue lists ----

class PrizeCatalogue : public testing::Test {
 protected:
  // Has to be declared before manager, which is initialised from it. gtest constructs a new
  // fixture for each test, so no test sees lists another one has used.
  ManagerScene scene;
  const PrizesManager& manager = scene.manager();
};

TEST_F(PrizeCatalogue, ListsHaveTheirDisplaySizes) {
  // The sizes include one FreeTickets cell per list, so the real items number 41, 5 and 75; the
  // data document test below depends on the same figures.
  EXPECT_EQ(manager.GetBallsInfo().size(), 42u);
  EXPECT_EQ(manager.GetTablesInfo().size(), 6u);
  EXPECT_EQ(manager.GetPrizesInfo().size(), 76u);
}

TEST_F(PrizeCatalogue, EntriesSitAtTheirDisplayIndex) {
  // The values double as indices into the lists array below, so both have to keep the same order.
  enum List { kBalls, kTables, kPrizes };
  struct Case {
    List list;
    std::size_t index;
    // The initialisers run name, icon, themeId, numTickets, gamesPlayed. SpaceMercury's 385, 0 is
    // therefore a ticket figure with no games requirement, while NaturePebbles' 0, 1 needs one
    // game played.
    PrizeInfo expected;
  };
  const Case cases[] = {
      {kBalls, 0, {"Classic", "Common/Icons/ball_classic", "", 0, 0}},
      {kBalls, 1, {"FreeTickets", "", "FreeTickets", 0, 0}},
      {kBalls, 6, {"NaturePebbles", "Anniversary/Icons/Common/thumbnail_ball_nature_pebbles", "", 0, 1}},
      {kBalls, 10, {"SpaceMercury", "Anniversary/Icons/Balls/thumbnail_ball_space_Mercury", "", 385, 0}},
      // Mars shows the Mercury picture.
      {kBalls, 13, {"SpaceMars", "Anniversary/Icons/Balls/thumbnail_ball_space_Mercury", "", 585, 0}},
      {kBalls, 15, {"SpaceSaturn", "Anniversary/Icons/Common/thumbnail_ball_space_Saturn", "", 0, 1500}},
      {kBalls, 22, {"ZombieBrains", "Anniversary/Icons/Balls/thumbnail_ball_zombie_brains", "Zombie", 1250, 0}},
      {kBalls, 35, {"NinjaRxaeFace", "Anniversary/Icons/Balls/thumbnail_ball_ninja_RXAE_face", "Ninja", 0, 0}},
      {kBalls, 41, {"NinjaSuma", "Anniversary/Icons/Balls/thumbnail_ball_ninja_suma", "Ninja", 585, 0}},
      {kTables, 0, {"Anniversary", "Anniversary/Icons/Tables/thumbnail_theme_RXAE_classic", "", 0, 0}},
      {kTables, 1, {"FreeTickets", "", "FreeTickets", 0, 0}},
      {kTables, 3, {"Space", "Anniversary/Icons/Tables/thumbnail_theme_space", "", 9925, 0}},
      {kTables, 5, {"Ninja", "Anniversary/Icons/Tables/thumbnail_theme_ninja", "Ninja", 0, 0}},
      {kPrizes, 0, {"FreeTickets", "", "FreeTickets", 0, 0}},
      {kPrizes, 1, {"prize_trophy_diamond", "Anniversary/Icons/Common/RXAE_trophy_diamond", "", 0, 10000}},
      {kPrizes, 2, {"prizes_nature_frog_brown", "Anniversary/Icons/Prizes/Nature/frog_tree_brown", "", 450, 0}},
      {kPrizes, 21,
       {"prizes_space_galaxy_ringam", "Anniversary/Icons/Prizes/Space/galaxy_ring_AM_0644-741", "", 925, 0}},
      // The three entries whose picture file is named differently from the entry.
      {kPrizes, 25, {"prizes_space_nebula_frame", "Anniversary/Icons/Prizes/Space/nebula_flame", "", 225, 0}},
      {kPrizes, 39,
       {"prizes_zombie_emergency_radios", "Anniversary/Icons/Prizes/Zombie/emergency_radio", "Zombie", 695, 0}},
      {kPrizes, 49, {"prizes_zombie_rope", "Anniversary/Icons/Prizes/Zombie/heavy_duty_rope", "Zombie", 585, 0}},
      // A pack entry with a games requirement has its picture under Common/, not its group folder.
      {kPrizes, 36, {"prizes_zombie_chainsaw", "Anniversary/Icons/Common/chainsaw", "Zombie", 0, 1000}},
      {kPrizes, 56, {"prizes_ninja_claws", "Anniversary/Icons/Prizes/Ninja/claws", "Ninja", 325, 0}},
      {kPrizes, 69, {"prizes_ninja_shuriken_a", "Anniversary/Icons/Common/shuriken_A", "Ninja", 0, 2000}},
      {kPrizes, 75, {"prizes_ninja_throwing_spikes", "Anniversary/Icons/Prizes/Ninja/throwing_spikes", "Ninja", 315, 0}},
  };
  const PrizesManager::PrizeList* lists[] = {&manager.GetBallsInfo(), &manager.GetTablesInfo(),
                                             &manager.GetPrizesInfo()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.name);
    const auto& list = *lists[c.list];
    // A list that came out short ends the test here, before the next line could read past its end.
    ASSERT_LT(c.index, list.size());
    EXPECT_EQ(*list[c.index], c.expected);
  }
}

// Rules that hold across the whole data file, so a mistyped row shows up without a spot check.
TEST_F(PrizeCatalogue, EveryEntryFollowsTheCatalogueRules) {
  for (const auto* list : {&manager.GetBallsInfo(), &manager.GetTablesInfo(), &manager.GetPrizesInfo()}) {
    // The set is new for each list because names need to be unique only within one: "FreeTickets"
    // appears in all three and would fail against a shared set.
    std::set<std::string> names;
    for (const auto& entry : *list) {
      SCOPED_TRACE(entry->name);
      EXPECT_TRUE(names.insert(entry->name).second) << "duplicate name";
      // An item is earned either by games or by tickets, so a games requirement means a ticket
      // figure of 0. The rule is not checked the other way round: both may be 0, as they are for
      // the Classic ball.
      if (entry->gamesPlayed > 0) {
        EXPECT_EQ(entry->numTickets, 0);
        EXPECT_TRUE(entry->icon.starts_with("Anniversary/Icons/Common/")) << entry->icon;
      }
      // Checked in both directions: a free-tickets cell must have no picture, and any other entry
      // must have one.
      EXPECT_EQ(entry->icon.empty(), entry->themeId == "FreeTickets");
    }
  }

  const auto& prizes = manager.GetPrizesInfo();
  // The pack limits below are fixed positions in a list of 76, so with another size the loop would
  // report misleading failures.
  ASSERT_EQ(prizes.size(), 76u);
  // Starts at 1 because position 0 is the FreeTickets cell, whose themeId is no pack and would
  // fail the check.
  for (std::size_t i = 1; i < prizes.size(); ++i) {
    const PrizeInfo& prize = *prizes[i];
    SCOPED_TRACE(prize.name);
    // Positions 1 to 31 belong to no pack, 32 to 55 to Zombie and 56 to 75 to Ninja. Inserting a
    // prize moves these limits, and the same numbers in the group line below must move with them.
    const char* pack = i >= 56 ? "Ninja" : i >= 32 ? "Zombie" : "";
    EXPECT_EQ(prize.themeId, pack);
    // Placed after the pack check, so an entry with a Common picture still has its themeId tested.
    // The chainsaw at 36 must be Zombie but has no group folder to compare.
    if (prize.icon.starts_with("Anniversary/Icons/Common/")) continue;
    // Nature and Space share the same pack value, so the folder is what tells them apart here: 1
    // to 12 are Nature, 13 to 31 are Space.
    const char* group = i >= 56 ? "Ninja" : i >= 32 ? "Zombie" : i >= 13 ? "Space" : "Nature";
    EXPECT_TRUE(prize.icon.starts_with(std::string("Anniversary/Icons/Prizes/") + group + "/")) << prize.icon;
  }
}

// ---- the games-played schedule ----

TEST_F(PrizeCatalogue, RewardScheduleIsSortedWithItemsBeforeTicketsAtATie) {
  struct Expected {
    int milestone;
    const char* name;  // "Tickets" for a ticket reward
    int tickets;
  };
  // Eight of the 47 rows are catalogue items, at 1, 25, 100, 600, 1000, 1500, 2000 and 10000
  // games; the other 39 are ticket rewards. The one tie is at 2000, where the shuriken has to come
  // before the 50 tickets.
  const std::vector<Expected> expected = {
      {1, "NaturePebbles", 0},
      {10, "Tickets", 25},
      {25, "prizes_nature_leaf_linden", 0},
      {50, "Tickets", 50},
      {100, "prizes_space_nebula_helix", 0},
      {200, "Tickets", 75},
      {300, "Tickets", 25},
      {400, "Tickets", 50},
      {500, "Tickets", 75},
      {600, "prizes_space_galaxy_abel520", 0},
      {700, "Tickets", 25},
      {800, "Tickets", 50},
      {900, "Tickets", 75},
      {1000, "prizes_zombie_chainsaw", 0},
      {1250, "Tickets", 50},
      {1500, "SpaceSaturn", 0},
      {1750, "Tickets", 100},
      {2000, "prizes_ninja_shuriken_a", 0},
      {2000, "Tickets", 50},
      {2500, "Tickets", 75},
      {2750, "Tickets", 100},
      {3000, "Tickets", 75},
      {3250, "Tickets", 100},
      {3500, "Tickets", 125},
      {4000, "Tickets", 75},
      {4250, "Tickets", 100},
      {4500, "Tickets", 125},
      {4750, "Tickets", 75},
      {5000, "Tickets", 100},
      {5250, "Tickets", 125},
      {5750, "Tickets", 75},
      {6000, "Tickets", 100},
      {6250, "Tickets", 125},
      {6500, "Tickets", 75},
      {6750, "Tickets", 100},
      {7000, "Tickets", 75},
      {7250, "Tickets", 100},
      {7750, "Tickets", 125},
      {8000, "Tickets", 150},
      {8250, "Tickets", 100},
      {8500, "Tickets", 125},
      {8750, "Tickets", 150},
      {9000, "Tickets", 100},
      {9250, "Tickets", 125},
      {9500, "Tickets", 150},
      {9750, "Tickets", 100},
      {10000, "prize_trophy_diamond", 0},
  };
  const auto& rewards = manager.rewards();
  // Fatal, because the loop indexes expected by positions taken from rewards.
  ASSERT_EQ(rewards.size(), expected.size());
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "reward " << i);
    EXPECT_EQ(rewards[i]->gamesPlayed, expected[i].milestone);
    EXPECT_EQ(rewards[i]->name, expected[i].name);
    EXPECT_EQ(rewards[i]->numTickets, expected[i].tickets);
    if (rewards[i]->name == "Tickets") {
      EXPECT_EQ(rewards[i]->icon, "");
      EXPECT_EQ(rewards[i]->themeId, "");
    }
  }
}

TEST_F(PrizeCatalogue, ItemRewardsAreTheCatalogueEntriesThemselves) {
  const auto& rewards = manager.rewards();
  ASSERT_FALSE(rewards.empty());
  EXPECT_EQ(rewards[0].get(), manager.GetBallsInfo()[6].get());  // NaturePebbles
  EXPECT_EQ(rewards.back().get(), manager.GetPrizesInfo()[1].get());  // the diamond trophy

  // Collects addresses rather than values, so a reward that equals a catalogue entry but is a
  // separate object is still caught. Tables are left out, as the schedule above contains none.
  std::set<const PrizeInfo*> entries;
  for (const auto* list : {&manager.GetBallsInfo(), &manager.GetPrizesInfo()}) {
    for (const auto& entry : *list) entries.insert(entry.get());
  }
  for (const auto& reward : rewards) {
    if (reward->name != "Tickets") {
      EXPECT_TRUE(entries.count(reward.get())) << reward->name << " is a copy";
    }
  }
}

TEST(PrizeSort, ComparesByGamesPlayedOnly) {
  // low and lowToo differ in name, icon, theme and tickets but share 10 games, so they must
  // compare equal. It follows that the items-first order of a tie cannot come from this comparison
  // and has to be settled where the schedule is put together.
  const PrizeInfo low("b", "", "", 500, 10), lowToo("a", "x", "Ninja", 0, 10), high("c", "", "", 0, 2000);
  EXPECT_LT(PrizesManager::SortByGamesPlayed(low, high), 0);
  EXPECT_GT(PrizesManager::SortByGamesPlayed(high, low), 0);
  EXPECT_EQ(PrizesManager::SortByGamesPlayed(low, lowToo), 0);
  // The smallest value minus the largest does not fit in 32 bits; wrapped around it would be 1,
  // which has the wrong sign for this pair.
  const PrizeInfo min("", "", "", 0, std::numeric_limits<std::int32_t>::min());
  const PrizeInfo max("", "", "", 0, std::numeric_limits<std::int32_t>::max());
  EXPECT_LT(PrizesManager::SortByGamesPlayed(min, max), 0);  // no overflow from a subtraction
  EXPECT_GT(PrizesManager::SortByGamesPlayed(max, min), 0);
}

TEST_F(PrizeCatalogue, NextRewardFollowsTheCycle) {
  struct Case {
    int gamesPlayed;
    std::optional<int> milestone;  // nullopt: no reward left
    const char* name;
    int tickets;
  };
  // The schedule repeats every 10,000 games with tickets only, and the next milestone is strictly
  // above the count. At 11999 the position is 1999 in the second cycle; the shuriken at 2000 is
  // skipped and the 50 tickets come at 12000. From 19750 to 19999 nothing is left, since the last
  // ticket milestone is 9750. The largest int sits at position 3647, and the next milestone, 4000,
  // would land at 2147484000, which is above 2147483647.
  const Case cases[] = {
      {0, 1, "NaturePebbles", 0},
      {1, 10, "Tickets", 25},
      {1999, 2000, "prizes_ninja_shuriken_a", 0},  // the item, not the 50 tickets of the same milestone
      {2000, 2500, "Tickets", 75},
      {9750, 10000, "prize_trophy_diamond", 0},
      {9999, 10000, "prize_trophy_diamond", 0},
      {10000, 10010, "Tickets", 25},  // item rewards do not come back in later cycles
      {11999, 12000, "Tickets", 50},  // the tickets at 2,000 are first granted here
      {19749, 19750, "Tickets", 100},
      {19750, std::nullopt, "", 0},
      {19999, std::nullopt, "", 0},
      {20000, 20010, "Tickets", 25},
      {-10000, 1, "NaturePebbles", 0},  // damaged count: treated like a new player
      {std::numeric_limits<int>::max(), std::nullopt, "", 0},  // the next milestone would not fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "games played " << c.gamesPlayed);
    const std::optional<PrizeInfo> next = manager.GetNextReward(c.gamesPlayed);
    // Must stop the test on a mismatch, since the checks below dereference both optionals. For
    // rows without a milestone, the name and tickets are not looked at.
    ASSERT_EQ(next.has_value(), c.milestone.has_value());
    if (!next) continue;
    EXPECT_EQ(next->gamesPlayed, *c.milestone);
    EXPECT_EQ(next->name, c.name);
    EXPECT_EQ(next->numTickets, c.tickets);
  }
}

TEST_F(PrizeCatalogue, NextRewardIsACopyAndLeavesTheScheduleAlone) {
  // 10005 is position 5 of the second cycle, so the answer is the entry at 10 moved up to 10010.
  // Asking twice shows that the shift was not written into the shared entry: the second answer is
  // again 10010, and the schedule still holds 10.
  const auto first = manager.GetNextReward(10005);
  const auto second = manager.GetNextReward(10005);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->gamesPlayed, 10010);
  EXPECT_EQ(second->gamesPlayed, 10010);
  EXPECT_EQ(manager.rewards()[1]->gamesPlayed, 10);

  // In the first cycle there is no shift, so the copy has to match the catalogue entry in full.
  const auto trophy = manager.GetNextReward(9999);
  ASSERT_TRUE(trophy);
  EXPECT_EQ(*trophy, *manager.GetPrizesInfo()[1]);
}

// ---- lifecycle ----

TEST(PrizesManagerLifecycle, InstanceFollowsTheObjectAndBuildRunsOnce) {
  // With no frame run, the component is already the instance although its lists have not been
  // built, so registration cannot wait for Start.
  ManagerScene scene(ROLVEX_RESOURCE_DIR, /*runFirstFrame=*/false);
  PrizesManager& manager = scene.manager();
  EXPECT_EQ(PrizesManager::instance(), &manager);
  EXPECT_FALSE(manager.built());

  manager.Build();  // as a tool would, before any frame
  ASSERT_EQ(manager.GetBallsInfo().size(), 42u);
  // Held, so that a rebuild could not hand out a new entry at the same address.
  const std::shared_ptr<PrizeInfo> pebbles = manager.GetBallsInfo()[6];

  scene.RunFrame();  // Start must not build a second time
  manager.Build();
  // A second build that appended would give 84 balls here. One that cleared and refilled the lists
  // would keep the sizes, which is why the entry's address is compared as well.
  EXPECT_EQ(manager.GetBallsInfo().size(), 42u);
  EXPECT_EQ(manager.GetPrizesInfo().size(), 76u);
  EXPECT_EQ(manager.rewards().size(), 47u);
  EXPECT_EQ(manager.GetBallsInfo()[6], pebbles);

  // The manager reference is dangling from here on, so only the static instance is examined.
  scene.engine().scenes().UnloadScene("Start");
  EXPECT_EQ(PrizesManager::instance(), nullptr);
}

TEST(PrizesManagerLifecycle, ClassicEditionFallsBackToTheShippedCatalogue) {
  LogCapture log;
  // Set before the scene because the build happens in its constructor, and cleared straight
  // afterwards so that later tests in the process do not inherit it. The log capture comes first
  // for the same reason: the message is written during construction.
  rolvex::GameFlow::isClassic = true;
  ManagerScene scene;
  rolvex::GameFlow::isClassic = false;
  EXPECT_EQ(scene.manager().GetBallsInfo().size(), 42u);
  EXPECT_NE(log.Text().find("Classic"), std::string::npos) << log.Text();
}

TEST(PrizesManagerLifecycle, BadCatalogueLeavesEveryListEmpty) {
  // A valid catalogue of one entry per list; each case breaks one thing in it.
  const std::string entry = R"({"name": "A", "icon": "i", "themeId": "", "numTickets": 5, "gamesPlayed": 0})";
  const std::string rewards = R"("ticketRewards": [{"gamesPlayed": 10, "numTickets": 25}])";
  // Only the balls text and the ticketRewards member vary; tables and prizes stay valid. Since the
  // loop below expects those two lists to be empty as well, it proves that a load is all or
  // nothing and keeps no partial catalogue.
  auto catalogue = [&](const std::string& balls, const std::string& ticketRewards) {
    return "{\"balls\": [" + balls + "], \"tables\": [" + entry + "], \"prizes\": [" + entry + "], " +
           ticketRewards + "}";
  };
  struct Case {
    const char* what;
    std::optional<std::string> text;  // nullopt: no catalogue file at all
  };
  // The number beyond 32 bits is 2 to the power of 32, which would become 0 if it were cut down to
  // 32 bits and would then pass as a legal count.
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"not JSON", std::string("{\"balls\": [")},
      {"not an object", std::string("[]")},
      {"missing list", std::string("{\"balls\": [], \"tables\": [], " + rewards + "}")},
      {"entry not an object", catalogue("42", rewards)},
      {"text field is a number",
       catalogue(R"({"name": 7, "icon": "", "themeId": "", "numTickets": 0, "gamesPlayed": 0})", rewards)},
      {"count is text",
       catalogue(R"({"name": "B", "icon": "", "themeId": "", "numTickets": "5", "gamesPlayed": 0})", rewards)},
      {"count is negative",
       catalogue(R"({"name": "B", "icon": "", "themeId": "", "numTickets": -5, "gamesPlayed": 0})", rewards)},
      {"count beyond 32 bits",
       catalogue(R"({"name": "B", "icon": "", "themeId": "", "numTickets": 4294967296, "gamesPlayed": 0})",
                 rewards)},
      {"ticket reward of no tickets", catalogue(entry, R"("ticketRewards": [{"gamesPlayed": 10, "numTickets": 0}])")},
  };
  {
    // The scaffold itself must load, or the cases below prove nothing.
    TempResourceRoot root;
    root.WriteCatalogue(catalogue(entry, rewards));
    ManagerScene scene(root.path.string());
    EXPECT_EQ(scene.manager().GetBallsInfo().size(), 1u);
    // The single reward is the ticket entry at 10 games; the items in this catalogue have a
    // gamesPlayed of 0 and so add nothing to the schedule.
    EXPECT_EQ(scene.manager().rewards().size(), 1u);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempResourceRoot root;
    // Without text the GameData directory is there but empty, so the failure comes from the file
    // and not from the folder.
    if (c.text) root.WriteCatalogue(*c.text);
    LogCapture log;
    ManagerScene scene(root.path.string());
    const PrizesManager& manager = scene.manager();
    EXPECT_TRUE(manager.GetBallsInfo().empty());
    EXPECT_TRUE(manager.GetTablesInfo().empty());
    EXPECT_TRUE(manager.GetPrizesInfo().empty());
    EXPECT_TRUE(manager.rewards().empty());
    // An empty schedule has to answer with no reward rather than index into nothing.
    EXPECT_FALSE(manager.GetNextReward(0).has_value());
    EXPECT_NE(log.Text().find("[error]"), std::string::npos) << log.Text();
  }
}

// ---- the default data document ----

// The cloud-save theme check walks these keys; each must be an item the save file knows.
const char* const kCloudThemeKeys[] = {
    "Ball-NatureDirt", "Ball-NatureFlowers", "Ball-NatureGrass", "Ball-NatureLeaf", "Ball-NatureStone",
    "Ball-NatureTreebark", "Ball-NatureWater", "Table-Nature", "Prize-prizes_nature_frog_brown",
    "Prize-prizes_nature_frog_bumblebee", "Prize-prizes_nature_frog_green", "Prize-prizes_nature_frog_strawberry",
    "Prize-prizes_nature_leaf_fig", "Prize-prizes_nature_leaf_maple", "Prize-prizes_nature_zen_rocks_a",
    "Prize-prizes_nature_zen_rocks_b", "Prize-prizes_nature_zen_rocks_c", "Ball-SpaceMercury", "Ball-SpaceVenus",
    "Ball-SpaceEarth", "Ball-SpaceMars", "Ball-SpaceJupiter", "Ball-SpaceUranus", "Ball-SpaceNeptune",
    "Ball-SpacePluto", "Table-Space", "Prize-prizes_space_galaxy_antannae", "Prize-prizes_space_galaxy_arp",
    "Prize-prizes_space_galaxy_clustermacs", "Prize-prizes_space_galaxy_m101", "Prize-prizes_space_galaxy_m87",
    "Prize-prizes_space_galaxy_ngc3079", "Prize-prizes_space_galaxy_ngc3982",
    "Prize-prizes_space_galaxy_overlapmimics", "Prize-prizes_space_galaxy_ringam", "Prize-prizes_space_nebula_byuss",
    "Prize-prizes_space_nebula_chandra", "Prize-prizes_space_nebula_dumbell", "Prize-prizes_space_nebula_frame",
    "Prize-prizes_space_nebula_heart", "Prize-prizes_space_nebula_helix", "Prize-prizes_space_nebula_horsehead",
    "Prize-prizes_space_nebula_mosaic", "Prize-prizes_space_nebula_orion", "Prize-prizes_space_nebula_phedres",
    "Ball-ZombieBrains", "Ball-ZombieBullets", "Ball-ZombieEyeball", "Ball-ZombieFaceA", "Ball-ZombieFaceB",
    "Ball-ZombieFaceC", "Ball-ZombieFirstAidKit", "Ball-ZombieFlesh", "Ball-ZombieRIP", "Ball-ZombieSkin",
    "Table-Zombie", "Prize-prizes_zombie_backpack_a", "Prize-prizes_zombie_backpack_b",
    "Prize-prizes_zombie_baseball_bat", "Prize-prizes_zombie_bottled_water", "Prize-prizes_zombie_emergency_food",
    "Prize-prizes_zombie_emergency_kit", "Prize-prizes_zombie_emergency_radios", "Prize-prizes_zombie_flare_gun",
    "Prize-prizes_zombie_flashlight_a", "Prize-prizes_zombie_flashlight_b", "Prize-prizes_zombie_folding_shovel",
    "Prize-prizes_zombie_machete", "Prize-prizes_zombie_multi_tool", "Prize-prizes_zombie_paper_towels",
    "Prize-prizes_zombie_pipe_bomb", "Prize-prizes_zombie_revolver", "Prize-prizes_zombie_rope",
    "Prize-prizes_zombie_shotgun_combat", "Prize-prizes_zombie_shotgun_old", "Prize-prizes_zombie_sledgehammer",
    "Prize-prizes_zombie_survival_knife", "Prize-prizes_zombie_swissarmy_knife",
    "Prize-prizes_zombie_waterproof_matches", "Ball-NinjaActorsA", "Ball-NinjaActorsB", "Ball-NinjaBansenshukai",
    "Ball-NinjaRxaeFace", "Ball-NinjaChainmail", "Ball-NinjaKanjiRed", "Ball-NinjaKumawakamaru",
    "Ball-NinjaKuniyoshi", "Ball-NinjaNinpiden", "Ball-NinjaSuma", "Table-Ninja", "Prize-prizes_ninja_claws",
    "Prize-prizes_ninja_kaginawa", "Prize-prizes_ninja_kunai_a", "Prize-prizes_ninja_kunai_b",
    "Prize-prizes_ninja_kusarigama_a", "Prize-prizes_ninja_kyosetsu_shoge_hook",
    "Prize-prizes_ninja_kyosetsu_shoge_hook_b", "Prize-prizes_ninja_mariki_gusari", "Prize-prizes_ninja_sais_a",
    "Prize-prizes_ninja_sais_b", "Prize-prizes_ninja_shinobi_gi", "Prize-prizes_ninja_shinobi_mask",
    "Prize-prizes_ninja_shinobi_tabi_boots", "Prize-prizes_ninja_shuriken_b", "Prize-prizes_ninja_sword_gatana_a",
    "Prize-prizes_ninja_sword_gatana_b", "Prize-prizes_ninja_sword_kodachi", "Prize-prizes_ninja_sword_wakizashi",
    "Prize-prizes_ninja_throwing_spikes",
};

class DefaultDataDocument : public PrizeCatalogue {
 protected:
  void SetUp() override {
    // The base fixture has been constructed by the time SetUp runs, so its engine is up and its
    // resource root is in use. A fatal failure in here makes gtest skip the test body.
    auto asset = engine::Resources::Load<engine::TextAsset>("GameData/data");
    ASSERT_TRUE(asset);
    // load_string keeps its own copy of the text, so the document stays valid after the asset is
    // released at the end of SetUp.
    const pugi::xml_parse_result parsed = document.load_string(asset->text.c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    for (pugi::xpath_node node : document.select_nodes("/Data/Items/Item")) {
      // Both vectors grow by one per Item, so an index means the same item in each. A missing id
      // gives an empty string, which then fails the comparison with the catalogue keys.
      itemIds.emplace_back(node.node().attribute("id").value());
      itemStates.emplace_back(node.node().text().get());
    }
  }

  // Every item key of the catalogue, in catalogue order; the free-tickets cells are not items.
  std::vector<std::string> CatalogueKeys() const {
    std::vector<std::string> keys;
    // Builds keys such as "Ball-Classic" from the prefix and the entry's name. The prefix is
    // needed because lists may share names.
    auto add = [&](const PrizesManager::PrizeList& list, const std::string& prefix) {
      for (const auto& entry : list) {
        if (entry->themeId != "FreeTickets") keys.push_back(prefix + entry->name);
      }
    };
    // Balls, tables, prizes is the order the data document is compared in, so these calls cannot
    // be swapped.
    add(manager.GetBallsInfo(), "Ball-");
    add(manager.GetTablesInfo(), "Table-");
    add(manager.GetPrizesInfo(), "Prize-");
    return keys;
  }

  pugi::xml_document document;
  std::vector<std::string> itemIds;
  std::vector<std::string> itemStates;
};

TEST_F(DefaultDataDocument, HoldsANewPlayersRecord) {
  for (const char* path : {"/Data/CreationDate", "/Data/Stats/Tickets", "/Data/Stats/GamesPlayed",
                           "/Data/Stats/HighScore"}) {
    SCOPED_TRACE(path);
    const pugi::xpath_node node = document.select_node(path);
    // pugixml returns empty text for an absent node, so without this check a missing element would
    // look like a wrong value.
    ASSERT_TRUE(node);
    EXPECT_STREQ(node.node().text().get(), "0");
  }
  const pugi::xpath_node account = document.select_node("/Data/PrimaryAccount");
  ASSERT_TRUE(account);
  EXPECT_STREQ(account.node().text().get(), "");
}

TEST_F(DefaultDataDocument, ListsExactlyTheCatalogueItemsInOrder) {
  const std::vector<std::string> keys = CatalogueKeys();
  // 42 + 6 + 76 entries make 124, less the three free-tickets cells.
  ASSERT_EQ(keys.size(), 121u);
  EXPECT_EQ(itemIds, keys);
  for (std::size_t i = 0; i < itemIds.size(); ++i) {
    // The first ball and the first table are owned from the start, so a new player has something
    // to play with; the other items begin as "False".
    const bool ownedFromStart = itemIds[i] == "Ball-Classic" || itemIds[i] == "Table-Anniversary";
    EXPECT_EQ(itemStates[i], ownedFromStart ? "True" : "False") << itemIds[i];
  }
}

TEST_F(DefaultDataDocument, CoversEveryCloudThemeKey) {
  // Fixes the length of the key list, so a key dropped from it is noticed. It covers 109 of the
  // 121 items, hence a lookup for each key and not a comparison of whole lists.
  EXPECT_EQ(std::size(kCloudThemeKeys), 109u);
  const std::set<std::string> ids(itemIds.begin(), itemIds.end());
  for (const char* key : kCloudThemeKeys) EXPECT_TRUE(ids.count(key)) << key;
}

}  // namespace
}  // namespace rolvex
