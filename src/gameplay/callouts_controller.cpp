#include "gameplay/callouts_controller.h"

#include "engine/engine.h"

namespace rolvex {

namespace {

template <class C>
void ResetIfPresent(const engine::Ref<C>& callout) {
  if (C* c = callout.get()) c->Reset();
}

}  // namespace

CalloutsController* CalloutsController::Find() { return engine::FindObjectOfType<CalloutsController>(); }

void CalloutsController::ShowExtraBall() {
  shown_.push_back(Callout::ExtraBall);
  if (auto* c = extraBall.get()) c->MoveUp();
}

void CalloutsController::ShowExtraTickets() {
  shown_.push_back(Callout::ExtraTickets);
  if (auto* c = extraTickets.get()) c->MoveUp();
}

void CalloutsController::ShowScoreBonus() {
  shown_.push_back(Callout::ScoreBonus);
  if (auto* c = scoreBonus.get()) c->MoveUp();
}

void CalloutsController::ShowOnFire() {
  shown_.push_back(Callout::OnFire);
  if (auto* c = onFire.get()) c->Show();
}

void CalloutsController::ShowBurningUp() {
  shown_.push_back(Callout::BurningUp);
  if (auto* c = burningUp.get()) c->Show();
}

void CalloutsController::ShowPerfect50() {
  shown_.push_back(Callout::Perfect50);
  if (auto* c = perfect50.get()) c->Show();
}

void CalloutsController::ShowPerfect100() {
  shown_.push_back(Callout::Perfect100);
  if (auto* c = perfect100.get()) c->Show();
}

void CalloutsController::ShowPerfectBonus() {
  shown_.push_back(Callout::PerfectBonus);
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
