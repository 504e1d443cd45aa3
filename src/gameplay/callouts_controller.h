#pragma once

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
  std::vector<Callout> shown_;
};

}  // namespace rolvex
