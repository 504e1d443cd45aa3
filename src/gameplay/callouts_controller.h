#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace rolvex {

// The in-game callouts: bonus pop-ups, streak and perfect announcements.
class CalloutsController : public engine::Component {
 public:
  enum class Callout { ScoreBonus, ExtraTickets, ExtraBall, OnFire, BurningUp, PerfectBonus, Perfect50, Perfect100 };

  static CalloutsController* Find();

  void ShowScoreBonus() { Show(Callout::ScoreBonus); }
  void ShowExtraTickets() { Show(Callout::ExtraTickets); }
  void ShowExtraBall() { Show(Callout::ExtraBall); }
  void ShowOnFire() { Show(Callout::OnFire); }
  void ShowBurningUp() { Show(Callout::BurningUp); }
  void ShowPerfectBonus() { Show(Callout::PerfectBonus); }
  void ShowPerfect50() { Show(Callout::Perfect50); }
  void ShowPerfect100() { Show(Callout::Perfect100); }
  void Reset();

  // Every callout shown since the last Reset, in order.
  const std::vector<Callout>& shown() const { return shown_; }

 private:
  void Show(Callout callout) { shown_.push_back(callout); }
  std::vector<Callout> shown_;
};

}  // namespace rolvex
