#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/swipe_simulator.h"
#include "support/playfield_fixture.h"

namespace {

using rolvex::HumanSwipe;
using rolvex::HumanSwipeModel;
using rolvex::SwipeOutcome;
using rolvex::SwipeReport;
using rolvex::SwipeSimulator;

// Modelled human swipes through the game's own input on the real table.
class SwipeSimulation : public testing_support::PlayfieldFixture {
 protected:
  SwipeSimulator& Play(const std::vector<SwipeSimulator::Entry>& entries) {
    auto* sim = engine::GameObject::Create("SwipeSimulator")->AddComponent<SwipeSimulator>();
    sim->queue = entries;
    sim->onFinished = [] {};
    const int budget = 60 * 20 * static_cast<int>(entries.size());
    EXPECT_TRUE(RunUntil([&] { return sim->finished(); }, budget));
    return *sim;
  }

};

TEST_F(SwipeSimulation, NaturalSwipesSpreadMirrorSwipesMirrorAndSkillPays) {
  HumanSwipeModel model(11);
  std::vector<SwipeSimulator::Entry> entries;
  for (int i = 0; i < 250; ++i) {
    const HumanSwipe swipe = model.Natural();
    entries.push_back({swipe, 0});
    entries.push_back({swipe.Mirrored(), 1});
  }
  for (int i = 0; i < 83; ++i) entries.push_back({model.Skilled(), 2});
  SwipeSimulator& sim = Play(entries);

  const std::vector<SwipeOutcome> natural = sim.OutcomesOf(0), mirrored = sim.OutcomesOf(1);
  std::vector<SwipeOutcome> both = natural;
  both.insert(both.end(), mirrored.begin(), mirrored.end());
  const SwipeReport all = SwipeReport::Of(both), skilled = SwipeReport::Of(sim.OutcomesOf(2));
  std::printf("%s\n%s\n%s\n", all.Format("natural and mirrored").c_str(),
              SwipeReport::FormatMirror(SwipeReport::MirrorTable(natural, mirrored)).c_str(), skilled.Format("skilled").c_str());

  ASSERT_GT(all.launched, 480);
  EXPECT_LE(all.atClamp, all.launched / 10) << "a natural swipe rarely needs the full strength";
  // Weak swipes roll back, middle ones score, and only a few reach the clamp: the strengths spread.
  auto bin = [&](int b) { return all.forceBins.count(b) ? all.forceBins.at(b) : 0; };
  EXPECT_GE(bin(3) + bin(4), all.launched / 10);
  EXPECT_GE(bin(8) + bin(9), all.launched / 10);
  for (const char* hole : {"10", "20", "30", "40", "50"}) EXPECT_GT(all.holes.count(hole), 0u) << hole;
  EXPECT_GT(all.holes.count("100L") + all.holes.count("100R"), 0u);

  // A swipe and its mirror image end in mirror holes: per hole, the two sets stay within a quarter
  // of each other, or within what chance gives (3.5 standard deviations of the difference), since
  // rest nudges, the aim help and the icons draw from the game's one random source.
  for (const auto& [hole, counts] : SwipeReport::MirrorTable(natural, mirrored)) {
    const auto [n, m] = counts;
    const double noise = 3.5 * std::sqrt(static_cast<double>(n + m));
    EXPECT_LE(std::abs(n - m), std::max(noise, std::max(n, m) / 4.0)) << hole << ": " << n << " against " << m << " mirrored";
  }
  // Nothing but its flight moves a ball in play. The hardest launch is about 9 m/s; a frame that
  // holds two physics steps shows up to 1.2 times that. A ball put elsewhere by the game, or pushed
  // through a surface, covers far more between two frames (0.7 m would read 42 m/s).
  EXPECT_LT(std::max(all.fastestMove, skilled.fastestMove), 15.0f);

  // Straight swipes of middle strength land in the 50 almost every time; natural ones roll back when
  // weak and wander off the centre line when crooked.
  EXPECT_GE(skilled.meanScore, 2.0 * all.meanScore) << "straight swipes of middle strength pay";
}

// The same physical swipe, the same share of the screen in the same time, launches alike on the
// desktop window and on both phones, whose screens are larger and shaped otherwise.
TEST_F(SwipeSimulation, TheSameSwipeLaunchesAlikeOnEveryProfile) {
  const HumanSwipe swipes[] = {{{0.5f, 0.3f}, 0.10f, 0.0f, 0.40f},
                               {{0.5f, 0.3f}, 0.34f, 0.0f, 0.22f},
                               {{0.45f, 0.3f}, 0.45f, 0.03f, 0.15f}};
  auto forces = [&](const std::string& device) {
    if (device != "desktop") {
      Boot(device);
      StartGame();
    }
    Frames(240);  // what the phone shows over the table at the start has gone
    std::vector<SwipeSimulator::Entry> entries;
    for (const HumanSwipe& s : swipes) entries.push_back({s, 0});
    std::vector<float> out;
    for (const SwipeOutcome& o : Play(entries).outcomes()) { out.push_back(o.force);}
    return out;
  };
  const std::vector<float> desktop = forces("desktop");
  ASSERT_EQ(desktop.size(), 3u);
  // A short slow swipe is weak, a middle one sits in the aim help's band, a long quick one is strong.
  EXPECT_LT(desktop[0], 0.45f);
  EXPECT_GT(desktop[1], 0.68f);
  EXPECT_LT(desktop[1], 0.86f);
  EXPECT_GT(desktop[2], 0.85f);
  for (const char* phone : {"android", "iphone"}) {
    const std::vector<float> f = forces(phone);
    ASSERT_EQ(f.size(), 3u) << phone;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f[i], desktop[i], 0.08f * desktop[i]) << phone << " swipe " << i;
  }
}

}  // namespace
