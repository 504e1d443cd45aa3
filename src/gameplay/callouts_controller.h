#pragma once

#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "gameplay/callout_controllers.h"

namespace rolvex {

// The in-game callouts: bonus pop-ups, streak and perfect announcements. Its eight callouts are
// set with the scene.
class CalloutsController : public engine::Component {
 public:
  enum class Callout { ScoreBonus, ExtraTickets, ExtraBall, OnFire, BurningUp, PerfectBonus, Perfect50, Perfect100 };

  engine::Ref<BonusHudController> extraBall;
  engine::Ref<BonusHudController> extraTickets;
  engine::Ref<BonusHudController> scoreBonus;
  engine::Ref<CalloutOnFireController> onFire;
  engine::Ref<CalloutBurningUpController> burningUp;
  engine::Ref<CalloutPerfectController> perfect50;
  engine::Ref<CalloutPerfectController> perfect100;
  engine::Ref<CalloutPerfectController> perfectBonus;

  // Screen heights (0 bottom, 1 top) where callouts show, best first: the first two lie over the
  // lane, clear of the board; the others only serve when more callouts are up at once (the perfect
  // bonuses at the end of a game). A callout takes the first lane no other callout on screen holds.
  float lane1 = 0.36f, lane2 = 0.175f, lane3 = 0.545f, lane4 = 0.73f;
  // How far a bonus callout climbs within its lane while it shows.
  float bonusRise = 0.025f;

  static CalloutsController* Find();

  void OnDestroy() override;

  void ShowExtraBall();
  void ShowExtraTickets();
  void ShowScoreBonus();
  void ShowOnFire();
  void ShowBurningUp();
  void ShowPerfect50();
  void ShowPerfect100();
  void ShowPerfectBonus();
  void Reset();

  // Every callout asked for since the last Reset, in order (what the game announced).
  const std::vector<Callout>& shown() const { return shown_; }

 private:
  void Announce(Callout callout, const char* what);
  bool Showing(Callout callout) const;
  float FreeLane(Callout callout);
  std::vector<Callout> shown_;
  std::map<Callout, float> lanes_;  // the lane each callout last took
};

}  // namespace rolvex
