/*
 * Shows the game's callouts and keeps them apart while there are free lanes. Each method that
 * shows a callout records the request, asks FreeLane for a screen height, places the callout there
 * and starts it. lanes_ remembers the lane last taken, and a lane counts as held only while its
 * callout is visible, so lanes need not be given back. Reset clears the record and the lanes and
 * resets the callouts.
 */
#include "gameplay/callouts_controller.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/time.h"
#include "gameplay/callout_view_presenters.h"

namespace rolvex {

namespace {

template <class C>
void ResetIfPresent(const engine::Ref<C>& callout) {
  if (C* c = callout.get()) c->Reset();
}

}  // namespace

void CalloutsController::Announce(Callout callout, const char* what) {
  // Recorded even when the callout object is not set, since this runs before the callers test for
  // it.
  shown_.push_back(callout);
  spdlog::debug("Callout {} in frame {}", what, engine::Time::frameCount());
}

bool CalloutsController::Showing(Callout callout) const {
  // One lambda serves the three controller types, which all offer presenter(); a callout without a
  // presenter counts as not showing.
  auto visible = [](const auto& ref) {
    auto* c = ref.get();
    return c && c->presenter() && c->presenter()->IsVisible();
  };
  switch (callout) {
    case Callout::ExtraBall: return visible(extraBall);
    case Callout::ExtraTickets: return visible(extraTickets);
    case Callout::ScoreBonus: return visible(scoreBonus);
    case Callout::OnFire: return visible(onFire);
    case Callout::BurningUp: return visible(burningUp);
    case Callout::Perfect50: return visible(perfect50);
    case Callout::Perfect100: return visible(perfect100);
    case Callout::PerfectBonus: return visible(perfectBonus);
  }
  return false;
}

float CalloutsController::FreeLane(Callout callout) {
  const float lanes[] = {lane1, lane2, lane3, lane4};
  for (float lane : lanes) {
    bool taken = false;
    // The callout's own entry is skipped, so it may take its old lane again when shown twice.
    // Comparing floats with == works because the stored height is a copy of one of these lane
    // values.
    for (const auto& [other, at] : lanes_)
      if (other != callout && at == lane && Showing(other)) taken = true;
    // With the extra ball up at lane1 (0.36), on fire finds that taken and gets lane2 (0.175).
    if (!taken) return lanes_[callout] = lane;
  }
  // All four lanes are held, so this callout shares lane1 with another.
  return lanes_[callout] = lane1;
}

// The controller lives in the game scene's "Callouts" canvas; looking there first spares a walk over
// every object of the in-game menus, which come before it.
CalloutsController* CalloutsController::Find() {
  if (engine::GameObject* canvas = engine::GameObject::Find("Callouts")) {
    if (auto* controller = canvas->GetComponentInChildren<CalloutsController>()) return controller;
  }
  return engine::FindObjectOfType<CalloutsController>();
}

void CalloutsController::ShowExtraBall() {
  Announce(Callout::ExtraBall, "extra ball");
  if (auto* c = extraBall.get()) {
    // The lane must be set before MoveUp, which starts from the position PlaceInLane stores.
    c->PlaceInLane(FreeLane(Callout::ExtraBall), bonusRise);
    c->MoveUp();
  }
}

void CalloutsController::ShowExtraTickets() {
  Announce(Callout::ExtraTickets, "extra tickets");
  if (auto* c = extraTickets.get()) {
    c->PlaceInLane(FreeLane(Callout::ExtraTickets), bonusRise);
    c->MoveUp();
  }
}

void CalloutsController::ShowScoreBonus() {
  Announce(Callout::ScoreBonus, "score bonus");
  if (auto* c = scoreBonus.get()) {
    c->PlaceInLane(FreeLane(Callout::ScoreBonus), bonusRise);
    c->MoveUp();
  }
}

void CalloutsController::ShowOnFire() {
  Announce(Callout::OnFire, "on fire");
  if (auto* c = onFire.get()) {
    c->PlaceInLane(FreeLane(Callout::OnFire));
    c->Show();
  }
}

void CalloutsController::ShowBurningUp() {
  Announce(Callout::BurningUp, "burning up");
  if (auto* c = burningUp.get()) {
    c->PlaceInLane(FreeLane(Callout::BurningUp));
    c->Show();
  }
}

void CalloutsController::ShowPerfect50() {
  Announce(Callout::Perfect50, "perfect 50");
  if (auto* c = perfect50.get()) {
    c->PlaceInLane(FreeLane(Callout::Perfect50));
    c->Show();
  }
}

void CalloutsController::ShowPerfect100() {
  Announce(Callout::Perfect100, "perfect 100");
  if (auto* c = perfect100.get()) {
    c->PlaceInLane(FreeLane(Callout::Perfect100));
    c->Show();
  }
}

void CalloutsController::ShowPerfectBonus() {
  Announce(Callout::PerfectBonus, "perfect bonus");
  if (auto* c = perfectBonus.get()) {
    c->PlaceInLane(FreeLane(Callout::PerfectBonus));
    c->Show();
  }
}

void CalloutsController::Reset() {
  shown_.clear();
  lanes_.clear();
  ResetIfPresent(extraBall);
  ResetIfPresent(extraTickets);
  ResetIfPresent(scoreBonus);
  ResetIfPresent(onFire);
  ResetIfPresent(burningUp);
  ResetIfPresent(perfect50);
  ResetIfPresent(perfect100);
  ResetIfPresent(perfectBonus);
}

void CalloutsController::OnDestroy() {
  // Reset still needs the references, so they are let go afterwards.
  Reset();
  extraBall.reset();
  extraTickets.reset();
  scoreBonus.reset();
  onFire.reset();
  burningUp.reset();
  perfect50.reset();
  perfect100.reset();
  perfectBonus.reset();
}

}  // namespace rolvex
