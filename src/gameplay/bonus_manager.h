/*
 * Declares the bonus icons and the manager that applies the rules for them. An icon keeps one
 * picture per type and shows the one its type names, while the manager keeps which hole holds
 * which bonus. A hole's index goes to BonusEarned, and the query methods compare the same index
 * with the same slots. The manager drives the icons; an icon answers through LaunchComplete.
 */
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/rendering.h"
#include "engine/routine.h"

namespace rolvex {

class CalloutsController;
class Table;

// One bonus icon over the holes: a multiplier, an extra ball or extra tickets.
class BonusIcon : public engine::Component {
 public:
  enum class ICON_TYPE { MULTIPLIER = 0, BALLS = 1, TICKETS = 2 };

  void Awake() override;
  void SetType(ICON_TYPE iconType);
  void Show();
  void Hide();
  void SetPosition(const glm::vec3& pos);
  void Launch();

  ICON_TYPE type() const { return myType; }
  bool isShown() const;

 private:
  engine::MeshRenderer* RendererOf(ICON_TYPE t) const;

  ICON_TYPE myType = ICON_TYPE::MULTIPLIER;
  engine::Ref<engine::MeshRenderer> multiplierRenderer, ballsRenderer, ticketsRenderer;
};

// Places the three icons over the holes, applies the bonus a hole reports and counts the streak.
class BonusManager : public engine::Component {
 public:
  // Lies outside the indices of pos, which start at 0, so a hole's index cannot match a bonus that
  // is out of play.
  static constexpr std::int32_t kNotInPlay = -999;

  // Set with the scene.
  std::vector<glm::vec3> pos;
  std::int32_t numBonusTickets = 10;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool BonusEarned(int index);
  // These three look at the current slots: ask before BonusEarned, which clears them on a hit, or
  // the answer is false.
  bool IsBallBonus(int index) const { return index == posBallsIndex; }
  bool IsMultiplierBonus(int index) const { return index == posMultiplierIndex; }
  bool IsTicketBonus(int index) const { return index == posTicketsIndex; }
  // A count of 3 to 5 is on fire and 6 or more is burning up, so the two are not true together.
  bool IsOnFire() const { return count >= 3 && count <= 5; }
  bool IsBurningUp() const { return count > 5; }
  int GetBonusCount() const { return count; }
  int GetPerfect50Count() const { return perfect50Count; }
  int GetPerfect100Count() const { return perfect100Count; }
  void Register50() { ++perfect50Count; }
  void Register100() { ++perfect100Count; }
  void LaunchComplete();
  void PlayOnFire();
  void PlayBlueFire();
  void PlayPerfectBonus();
  void PlayPerfect50();
  void PlayPerfect100();
  void ExitBackend();

  int multiplierSlot() const { return posMultiplierIndex; }
  int ballsSlot() const { return posBallsIndex; }
  int ticketsSlot() const { return posTicketsIndex; }
  BonusIcon* multiplier() const { return multiplierIcon.get(); }
  BonusIcon* ballsBonus() const { return ballsIcon.get(); }
  BonusIcon* tickets() const { return ticketsIcon.get(); }

 private:
  engine::Routine PlaceIcons();
  int DrawSlot();
  void ClearSlots();

  engine::Ref<BonusIcon> multiplierIcon, ballsIcon, ticketsIcon;
  std::int32_t posMultiplierIndex = kNotInPlay, posBallsIndex = kNotInPlay, posTicketsIndex = kNotInPlay;
  std::int32_t count = 0, perfect50Count = 0, perfect100Count = 0;
  // Set by PlayOnFire and PlayBlueFire, so that BonusEarned shows each callout only once.
  bool showedOnFire = false, showedBlueFire = false;
  const float wait1s = 1.0f;
  engine::Ref<Table> table;
  engine::Ref<CalloutsController> _calloutsController;
};

}  // namespace rolvex
