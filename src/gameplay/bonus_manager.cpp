/*
 * Runs one bonus cycle after another: PlaceIcons draws a hole for each icon, BonusEarned pays out
 * the one that was hit, and the end of the launch animation leads through LaunchComplete back to
 * PlaceIcons. The three slot indices are the shared state that decides what a hole is worth; the
 * icons only show it. Paying a bonus clears the slots, so nothing more is won until the next
 * placement. The hit count carries on across cycles and sets off the streak callouts.
 */
#include "gameplay/bonus_manager.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/score_manager.h"
#include "gameplay/table.h"

namespace rolvex {

// ---- BonusIcon ----

namespace {
// Gives null when the child or its renderer is not there; users of RendererOf test for that.
engine::MeshRenderer* IconPart(engine::Transform& t, const char* name) {
  engine::Transform* child = t.Find(std::string("bonus_icons3D/") + name);
  return child ? child->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}
}  // namespace

void BonusIcon::Awake() {
  multiplierRenderer = IconPart(transform(), "bonus_icon3D_multiplier");
  ballsRenderer = IconPart(transform(), "bonus_icon3D_balls");
  ticketsRenderer = IconPart(transform(), "bonus_icon_3D_tickets");
  // The end of the launch animation hands the cycle back to the manager.
  RegisterMessage("LaunchComplete", [this](const std::string&) {
    // The manager is looked for on the direct parent only; if it is not there, the message is
    // dropped and no new placement follows.
    engine::Transform* parent = transform().parent();
    if (BonusManager* manager = parent ? parent->gameObject().GetComponent<BonusManager>() : nullptr)
      manager->LaunchComplete();
  });
}

engine::MeshRenderer* BonusIcon::RendererOf(ICON_TYPE t) const {
  switch (t) {
    case ICON_TYPE::MULTIPLIER: return multiplierRenderer.get();
    case ICON_TYPE::BALLS: return ballsRenderer.get();
    case ICON_TYPE::TICKETS: return ticketsRenderer.get();
  }
  return nullptr;
}

// Turns all three parts off before showing the chosen one, so a change of type leaves no earlier
// picture on.
void BonusIcon::SetType(ICON_TYPE iconType) {
  for (auto t : {ICON_TYPE::MULTIPLIER, ICON_TYPE::BALLS, ICON_TYPE::TICKETS}) {
    if (auto* r = RendererOf(t)) r->SetEnabled(false);
  }
  myType = iconType;
  Show();
}

void BonusIcon::Show() {
  if (auto* r = RendererOf(myType)) r->SetEnabled(true);
}

void BonusIcon::Hide() {
  if (auto* r = RendererOf(myType)) r->SetEnabled(false);
}

bool BonusIcon::isShown() const {
  auto* r = RendererOf(myType);
  return r && r->enabled();
}

// Running tweens are stopped first, since they would work against the new position. The scale goes
// back to 1 because ScaleUp plays on this same object.
void BonusIcon::SetPosition(const glm::vec3& position) {
  engine::Tween::StopAll(gameObject());
  transform().SetPosition(position);
  transform().SetLocalScale(glm::vec3(1.0f));
  engine::Tween::Play(gameObject(), "Pulse");
}

void BonusIcon::Launch() {
  // The Pulse from SetPosition must end before the two launch tweens take over the object.
  engine::Tween::StopAll(gameObject());
  engine::Tween::Play(gameObject(), "Launch");
  engine::Tween::Play(gameObject(), "ScaleUp");
}

// ---- BonusManager ----

namespace {
BonusIcon* IconChild(engine::Transform& t, const char* name) {
  engine::Transform* child = t.Find(name);
  return child ? child->gameObject().GetComponent<BonusIcon>() : nullptr;
}
}  // namespace

void BonusManager::Awake() {
  multiplierIcon = IconChild(transform(), "MultiplierBonusIcon");
  ballsIcon = IconChild(transform(), "BallsBonusIcon");
  ticketsIcon = IconChild(transform(), "TicketsBonusIcon");
  if (engine::GameObject* t = engine::GameObject::Find("Table")) table = t->GetComponent<Table>();
  _calloutsController = CalloutsController::Find();
  showedOnFire = showedBlueFire = false;
  count = perfect50Count = perfect100Count = 0;
  ClearSlots();
}

void BonusManager::Start() {
  if (auto* i = multiplierIcon.get()) i->SetType(BonusIcon::ICON_TYPE::MULTIPLIER);
  if (auto* i = ballsIcon.get()) i->SetType(BonusIcon::ICON_TYPE::BALLS);
  if (auto* i = ticketsIcon.get()) i->SetType(BonusIcon::ICON_TYPE::TICKETS);
  StartRoutine(PlaceIcons());
}

void BonusManager::OnDestroy() { ExitBackend(); }

void BonusManager::ClearSlots() { posMultiplierIndex = posBallsIndex = posTicketsIndex = kNotInPlay; }

// The result indexes pos directly, so pos must not be empty; PlaceIcons checks that before
// drawing.
int BonusManager::DrawSlot() { return engine::Random::Range(0, static_cast<int>(pos.size())); }

engine::Routine BonusManager::PlaceIcons() {
  co_await engine::WaitForSeconds(wait1s);
  if (pos.empty()) co_return;
  // Looked up after the wait, because an icon may go away during that second.
  BonusIcon* multiplier = multiplierIcon.get();
  BonusIcon* ticketsIconPtr = ticketsIcon.get();
  BonusIcon* balls = ballsIcon.get();
  posMultiplierIndex = DrawSlot();
  if (multiplier) {
    multiplier->Show();
    multiplier->SetPosition(pos[posMultiplierIndex]);
  }
  posTicketsIndex = DrawSlot();
  if (ticketsIconPtr) {
    ticketsIconPtr->Show();
    ticketsIconPtr->SetPosition(pos[posTicketsIndex]);
  }
  posBallsIndex = DrawSlot();
  if (balls) {
    balls->Show();
    balls->SetPosition(pos[posBallsIndex]);
  }
  // The three draws are independent and can coincide, but BonusEarned pays one bonus per hole, so
  // ties are settled here. With draws 4, 4, 4 the ball drops out first, then the coin toss below
  // removes the tickets or the multiplier, leaving one icon on hole 4.
  if (posBallsIndex == posMultiplierIndex || posBallsIndex == posTicketsIndex) {
    if (balls) balls->Hide();
    posBallsIndex = kNotInPlay;
  }
  if (posMultiplierIndex == posTicketsIndex) {
    if (engine::Random::Range(0, 100) >= 50) {
      if (ticketsIconPtr) ticketsIconPtr->Hide();
      posTicketsIndex = kNotInPlay;
    } else {
      if (multiplier) multiplier->Hide();
      posMultiplierIndex = kNotInPlay;
    }
  }
}

// Expects the index of a hole in pos. A hit launches its own icon and hides the other two; an
// index without a bonus returns false and leaves count as it is, so a miss does not set the streak
// back.
bool BonusManager::BonusEarned(int index) {
  bool earned = false;
  CalloutsController* callouts = _calloutsController.get();
  Table* t = table.get();
  if (index == posMultiplierIndex) {
    ScoreManager::AddMultiplier();
    if (callouts) callouts->ShowScoreBonus();
    if (auto* i = multiplierIcon.get()) i->Launch();
    if (auto* i = ticketsIcon.get()) i->Hide();
    if (auto* i = ballsIcon.get()) i->Hide();
    if (t) t->PlayBonusMultiplierSfx();
    earned = true;
  } else if (index == posTicketsIndex) {
    ScoreManager::AddCurrentGameTickets(numBonusTickets);
    if (callouts) callouts->ShowExtraTickets();
    if (auto* i = ticketsIcon.get()) i->Launch();
    if (auto* i = ballsIcon.get()) i->Hide();
    if (auto* i = multiplierIcon.get()) i->Hide();
    if (t) t->PlayBonusTicketSfx();
    earned = true;
  } else if (index == posBallsIndex) {
    if (auto* i = ballsIcon.get()) i->Launch();
    if (auto* i = ticketsIcon.get()) i->Hide();
    if (auto* i = multiplierIcon.get()) i->Hide();
    if (callouts) callouts->ShowExtraBall();
    if (t) t->PlayBonusBallSfx();
    earned = true;
  }
  if (earned) {
    // Cleared at once, so a second ball in the same hole during the launch earns nothing.
    ClearSlots();
    ++count;
  }
  // Reached on misses too, when count can still be 3 from an earlier hit; the flag keeps the
  // callout from showing twice.
  if (count == 3 && !showedOnFire) PlayOnFire();
  if (count == 6 && !showedBlueFire) PlayBlueFire();
  return earned;
}

void BonusManager::LaunchComplete() {
  for (auto* icon : {multiplierIcon.get(), ballsIcon.get(), ticketsIcon.get()}) {
    if (icon) icon->Hide();
  }
  StartRoutine(PlaceIcons());
}

void BonusManager::PlayOnFire() {
  if (auto* c = _calloutsController.get()) c->ShowOnFire();
  showedOnFire = true;
}

void BonusManager::PlayBlueFire() {
  if (auto* c = _calloutsController.get()) c->ShowBurningUp();
  showedBlueFire = true;
}

void BonusManager::PlayPerfectBonus() {
  if (auto* c = _calloutsController.get()) c->ShowPerfectBonus();
}
void BonusManager::PlayPerfect50() {
  if (auto* c = _calloutsController.get()) c->ShowPerfect50();
}
void BonusManager::PlayPerfect100() {
  if (auto* c = _calloutsController.get()) c->ShowPerfect100();
}

void BonusManager::ExitBackend() {
  if (auto* c = _calloutsController.get()) c->Reset();
}

}  // namespace rolvex
