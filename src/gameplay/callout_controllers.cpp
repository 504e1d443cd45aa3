/*
 * Moves, scales and fades the callouts on screen. A caller first gives a callout its height with
 * PlaceInLane, which sets the start position, and then shows it with MoveUp or Show. The bonus
 * callout hides itself when its move completes; the streak callouts go from ScaleUp through the
 * Fade message to FadeOut; the perfect ones stay until Reset. In each case Reset stops the tweens
 * and hides the picture.
 */
#include "gameplay/callout_controllers.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/callout_view_presenters.h"
#include "gameplay/maths.h"

namespace rolvex {

// Without a rect here or in the parent, the present y is kept. In a parent 1000 high with the
// anchor at 0.5, fraction 0.75 gives 1000 * (0.75 - 0.5) = 250.
float ScreenHeightToLocalY(const engine::GameObject& object, float fraction) {
  const auto* rect = object.GetComponent<engine::ui::RectTransform>();
  engine::Transform* parent = object.transform().parent();
  const auto* parentRect = parent ? parent->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect || !parentRect) return object.transform().localPosition().y;
  // The anchored position counts from the anchor's point in the parent, so the screen fraction is
  // measured from there.
  return parentRect->rect().height * (fraction - rect->anchorMin.y);
}

// ---- bonus callouts ----

void BonusHudController::Awake() {
  presenter_ = engine::Ref<BonusHudViewPresenter>(GetComponent<BonusHudViewPresenter>());
  startPosition_ = transform().localPosition();
}

void BonusHudController::MoveUp() {
  // Puts the callout back at startPosition_, where PlaceInLane may have set a new height, before
  // the move starts.
  MoveUpEnd();
  // A callout shown again while it still rises starts over; the earlier move must not end it.
  engine::Tween::Stop(move_);
  if (BonusHudViewPresenter* view = presenter_.get()) view->Show(true);
  glm::vec3 target = startPosition_;
  target.y = ScreenHeightToLocalY(gameObject(), targetScreenFraction);
  engine::TweenOptions options;
  options.duration = moveDuration;
  // The callout may be gone when the move completes, so the callback holds a Ref and looks it up
  // again.
  options.onComplete = [self = engine::Ref<BonusHudController>(this)] {
    if (BonusHudController* callout = self.get()) callout->MoveUpEnd();
  };
  move_ = engine::Tween::MoveTo(gameObject(), target, options);
}

void BonusHudController::PlaceInLane(float fraction, float rise) {
  startPosition_.y = ScreenHeightToLocalY(gameObject(), fraction);
  // With fraction 0.36 and rise 0.025 the move ends at 0.385 of the height.
  targetScreenFraction = fraction + rise;
}

void BonusHudController::MoveUpEnd() {
  if (BonusHudViewPresenter* view = presenter_.get()) view->Show(false);
  transform().SetLocalPosition(startPosition_);
}

void BonusHudController::Reset() {
  engine::Tween::StopAll(gameObject());
  move_ = 0;
  MoveUpEnd();
}

// ---- on fire and burning up ----

void CalloutOnFireController::Awake() {
  presenter_ = engine::Ref<CalloutViewPresenter>(GetComponent<CalloutViewPresenter>());
  startPosition_ = transform().localPosition();
  // The end of the "ScaleUp" animation sends this.
  RegisterMessage("Fade", [this](const std::string&) { Fade(); });
}

void CalloutOnFireController::PlaceInLane(float fraction) {
  startPosition_.y = ScreenHeightToLocalY(gameObject(), fraction);
  transform().SetLocalPosition(startPosition_);
}

void CalloutOnFireController::PopIn() {
  transform().SetLocalScale(glm::vec3(0.1f));
  if (CalloutViewPresenter* view = presenter_.get()) {
    // FadeOut leaves the alpha near 0, so a repeated showing needs full opacity again.
    if (ImageViewPresenter* logo = view->LogoImage.get()) logo->SetAlpha(1.0f);
    if (ImageViewPresenter* text = view->TextImage.get()) text->SetAlpha(1.0f);
    view->Show(true);
  }
}

void CalloutOnFireController::Show() {
  PopIn();
  engine::Tween::Play(gameObject(), "ScaleUp");
}

void CalloutOnFireController::Fade() {
  // Ends a fade still under way, so that two loops do not dim the same images.
  StopAllRoutines();
  StartRoutine(FadeOut());
}

engine::Routine CalloutOnFireController::FadeOut() {
  co_await engine::WaitForSeconds(fadeDelay);
  for (;;) {
    CalloutViewPresenter* view = presenter_.get();
    if (!view) co_return;
    ImageViewPresenter* logo = view->LogoImage.get();
    ImageViewPresenter* text = view->TextImage.get();
    const float from = logo ? logo->GetAlpha() : (text ? text->GetAlpha() : 0.0f);
    // Takes a share of what is left: at 0.02 s a frame and fadeSpeed 4 that is 0.08, so alpha goes
    // 1, 0.92, 0.846. It only nears 0, hence the cut-off at 0.01.
    const float alpha = MathS::Lerp(from, 0.0f, engine::Time::deltaTime() * fadeSpeed);
    if (logo) logo->SetAlpha(alpha);
    if (text) text->SetAlpha(alpha);
    if (alpha < 0.01f) {
      view->Show(false);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void CalloutOnFireController::Reset() {
  StopAllRoutines();
  engine::Tween::StopAll(gameObject());
  if (CalloutViewPresenter* view = presenter_.get()) view->Show(false);
}

void CalloutBurningUpController::Show() {
  // A fade left from an earlier showing would dim the new one.
  StopAllRoutines();
  // A spin left from an earlier showing would add to the new one.
  engine::Tween::StopAll(gameObject());
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  PopIn();
  engine::Tween::Play(gameObject(), "Rotate");
  engine::Tween::Play(gameObject(), "ScaleUp");
}

// ---- perfect callouts ----

void CalloutPerfectController::Awake() {
  presenter_ = engine::Ref<CalloutViewPresenter>(GetComponent<CalloutViewPresenter>());
  startPosition_ = transform().localPosition();
}

void CalloutPerfectController::PlaceInLane(float fraction) {
  targetScreenFraction = fraction;
  // With fraction 0.36 and riseFrom 0.05 the callout waits at 0.31, and Show moves it up to 0.36.
  startPosition_.y = ScreenHeightToLocalY(gameObject(), fraction - riseFrom);
  transform().SetLocalPosition(startPosition_);
}

void CalloutPerfectController::Show() {
  if (CalloutViewPresenter* view = presenter_.get()) view->Show(true);
  glm::vec3 target = startPosition_;
  target.y = ScreenHeightToLocalY(gameObject(), targetScreenFraction);
  engine::Tween::MoveTo(gameObject(), target);
}

void CalloutPerfectController::Reset() {
  engine::Tween::StopAll(gameObject());
  if (CalloutViewPresenter* view = presenter_.get()) view->Show(false);
  transform().SetLocalPosition(startPosition_);
}

}  // namespace rolvex
