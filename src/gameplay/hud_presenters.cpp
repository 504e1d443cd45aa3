/*
 * Registers the component types of the HUD, scoreboard and callouts under string names, so that
 * they can be found by name in the engine's component registry. Each entry ties field names to C++
 * members, with Reference for links to other objects and Float for tuning numbers. The shared
 * presenters are registered first, then this set once.
 */
#include "gameplay/hud_presenters.h"

#include "engine/ui/panel.h"
#include "gameplay/callout_controllers.h"
#include "gameplay/callout_view_presenters.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/hud_view_presenter.h"
#include "gameplay/scoreboard_view_presenter.h"
#include "ui/presenters/presenter_registry.h"

namespace rolvex {

void RegisterHudPresenters() {
  RegisterPresenters();
  auto& registry = engine::ui::ComponentRegistry::Get();
  // One name stands for the whole block: if it is already known, everything below is skipped. A
  // type added to this function belongs after this test, or it would be registered again on each
  // call.
  if (registry.Find("ScoreboardViewPresenter")) return;
  using D = ScoreboardDigitViewPresenter;
  // The entries are pointers to members, not to objects, so no presenter has to exist yet when
  // this runs.
  registry.Register<D>("ScoreboardDigitViewPresenter")
      .Reference("Image_0", &D::Image_0)
      .Reference("Image_1", &D::Image_1)
      .Reference("Image_2", &D::Image_2)
      .Reference("Image_3", &D::Image_3)
      .Reference("Image_4", &D::Image_4)
      .Reference("Image_5", &D::Image_5)
      .Reference("Image_6", &D::Image_6)
      .Reference("Image_7", &D::Image_7)
      .Reference("Image_8", &D::Image_8)
      .Reference("Image_9", &D::Image_9);
  using S = ScoreboardViewPresenter;
  registry.Register<S>("ScoreboardViewPresenter")
      .Reference("DigitScoreTenThousands", &S::DigitScoreTenThousands)
      .Reference("DigitScoreThousands", &S::DigitScoreThousands)
      .Reference("DigitScoreHundreds", &S::DigitScoreHundreds)
      .Reference("DigitScoreTens", &S::DigitScoreTens)
      .Reference("DigitScoreOnes", &S::DigitScoreOnes)
      .Reference("DigitMultiplier", &S::DigitMultiplier)
      .Reference("DigitBallsLeftTens", &S::DigitBallsLeftTens)
      .Reference("DigitBallsLeftOnes", &S::DigitBallsLeftOnes);
  // HudController attaches its click handlers to these two buttons and writes the score to
  // ScoreText, so a reference left unset here leaves that part of the HUD idle.
  registry.Register<HudViewPresenter>("HudViewPresenter")
      .Reference("GPButton", &HudViewPresenter::GPButton)
      .Reference("PauseButton", &HudViewPresenter::PauseButton)
      .Reference("ScoreText", &HudViewPresenter::ScoreText);
  registry.Register<BonusHudViewPresenter>("BonusHudViewPresenter")
      .Reference("BonusImage", &BonusHudViewPresenter::BonusImage);
  registry.Register<CalloutViewPresenter>("CalloutViewPresenter")
      .Reference("TextImage", &CalloutViewPresenter::TextImage)
      .Reference("LogoImage", &CalloutViewPresenter::LogoImage);
  // The strings are separate from the member names: renaming a member in C++ does not change the
  // name it is registered under, and the two have to be kept matched by hand.
  registry.Register<BonusHudController>("BonusHudController")
      .Float("moveDuration", &BonusHudController::moveDuration)
      .Float("targetScreenFraction", &BonusHudController::targetScreenFraction);
  registry.Register<CalloutOnFireController>("CalloutOnFireController")
      .Float("fadeDelay", &CalloutOnFireController::fadeDelay)
      .Float("fadeSpeed", &CalloutOnFireController::fadeSpeed);
  registry.Register<CalloutBurningUpController>("CalloutBurningUpController")
      .Float("fadeDelay", &CalloutBurningUpController::fadeDelay)
      .Float("fadeSpeed", &CalloutBurningUpController::fadeSpeed);
  // Shares the field name targetScreenFraction with BonusHudController, but each entry points to
  // its own class's member, so the two are set independently.
  registry.Register<CalloutPerfectController>("CalloutPerfectController")
      .Float("targetScreenFraction", &CalloutPerfectController::targetScreenFraction);
  using C = CalloutsController;
  // The lanes are all plain floats, so pairing "lane1" with &C::lane2 would still compile; check
  // each name against its member when editing.
  registry.Register<C>("CalloutsController")
      .Reference("extraBall", &C::extraBall)
      .Reference("extraTickets", &C::extraTickets)
      .Reference("scoreBonus", &C::scoreBonus)
      .Reference("onFire", &C::onFire)
      .Reference("burningUp", &C::burningUp)
      .Reference("perfect50", &C::perfect50)
      .Reference("perfect100", &C::perfect100)
      .Reference("perfectBonus", &C::perfectBonus)
      .Float("lane1", &C::lane1)
      .Float("lane2", &C::lane2)
      .Float("lane3", &C::lane3)
      .Float("lane4", &C::lane4)
      .Float("bonusRise", &C::bonusRise);
}

}  // namespace rolvex
