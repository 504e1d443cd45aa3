#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rolvex {

// What the game-end achievement rules look at.
struct GameEndState {
  // Preference flags, 1 = reached at least once.
  int perfectBonus = 0;
  int perfect50 = 0;
  int perfect100 = 0;
  int onFire = 0;     // raised by the rules themselves
  int burningUp = 0;  // raised by the rules themselves
  int streakCount = 0;
  std::string ball;   // current ball design
  std::string table;  // current table theme
  int gamesPlayed = 0;
  int score = 0;  // of the game just ended
  int highScore = 0;
  int multiplier = 1;
};

// The achievement rules and what unlocking one means. The game keeps no record of what it unlocked:
// every check repeats every unlock whose condition holds.
class Achievements {
 public:
  using IsRedeemed = std::function<bool(const std::string& itemKey)>;

  // Names the game-end rules unlock, in rule order (a name can repeat). Raises `onFire` and `burningUp`
  // where the streak asks for it.
  static std::vector<std::string> GameEndUnlocks(GameEndState& state);
  // Names the prize rules unlock, in rule order.
  static std::vector<std::string> PrizeUnlocks(const IsRedeemed& redeemed, int gamesPlayed);

  // Runs the game-end rules on the preferences and the ledger, keeping the raised streak flags.
  static void CheckGameEnd(int streakCount);
  // Runs the prize rules on the save record's redeemed items.
  static void CheckPrizes();

  // The pair that unlocking means: Game Center first, then the Android services.
  static void Unlock(const std::string& name);
  static std::string GameCenterId(const std::string& name);
  // From the build settings; "" when the name has none.
  static std::string GooglePlayId(const std::string& name);
};

}  // namespace rolvex
