#include "gameplay/callouts_controller.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/time.h"

namespace rolvex {

namespace {

template <class C>
void ResetIfPresent(const engine::Ref<C>& callout) {
  if (C* c = callout.get()) c->Reset();
}

}  // namespace

void CalloutsController::Announce(Callout callout, const char* what) {
  shown_.push_back(callout);
  spdlog::debug("Callout {} in frame {}", what, engine::Time::frameCount());
}

CalloutsController* CalloutsController::Find() { return engine::FindObjectOfType<CalloutsController>(); }

void CalloutsController::ShowExtraBall() {
  Announce(Callout::ExtraBall, "extra ball");
  if (auto* c = extraBall.get()) c->MoveUp();
}

void CalloutsController::ShowExtraTickets() {
  Announce(Callout::ExtraTickets, "extra tickets");
  if (auto* c = extraTickets.get()) c->MoveUp();
}

void CalloutsController::ShowScoreBonus() {
  Announce(Callout::ScoreBonus, "score bonus");
  if (auto* c = scoreBonus.get()) c->MoveUp();
}

void CalloutsController::ShowOnFire() {
  Announce(Callout::OnFire, "on fire");
  if (auto* c = onFire.get()) c->Show();
}

void CalloutsController::ShowBurningUp() {
  Announce(Callout::BurningUp, "burning up");
  if (auto* c = burningUp.get()) c->Show();
}

void CalloutsController::ShowPerfect50() {
  Announce(Callout::Perfect50, "perfect 50");
  if (auto* c = perfect50.get()) c->Show();
}

void CalloutsController::ShowPerfect100() {
  Announce(Callout::Perfect100, "perfect 100");
  if (auto* c = perfect100.get()) c->Show();
}

void CalloutsController::ShowPerfectBonus() {
  Announce(Callout::PerfectBonus, "perfect bonus");
  if (auto* c = perfectBonus.get()) c->Show();
}

void CalloutsController::Reset() {
  shown_.clear();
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
