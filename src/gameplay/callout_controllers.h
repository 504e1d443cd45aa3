#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace rolvex {

class BonusHudViewPresenter;
class CalloutViewPresenter;

// The local y at which an element sits at `fraction` of the screen height (0 bottom, 1 top), for a
// callout laid out in a parent that spans the screen.
float ScreenHeightToLocalY(const engine::GameObject& object, float fraction);

// A bonus callout: the picture rises from its start towards the upper part of the screen and is
// gone when it arrives.
class BonusHudController : public engine::Component {
 public:
  float moveDuration = 2.0f;
  float targetScreenFraction = 0.75f;

  void Awake() override;
  void MoveUp();
  void MoveUpEnd();
  void Reset();
  // Starts the next rise at `fraction` of the screen height, climbing `rise` more.
  void PlaceInLane(float fraction, float rise);

  BonusHudViewPresenter* presenter() const { return presenter_.get(); }
  glm::vec3 startPosition() const { return startPosition_; }

 private:
  engine::Ref<BonusHudViewPresenter> presenter_;
  glm::vec3 startPosition_{0.0f};
  engine::TweenId move_ = 0;
};

// The on-fire callout: grows in with "ScaleUp", whose end calls Fade, and fades out.
class CalloutOnFireController : public engine::Component {
 public:
  // Seconds the callout stays fully visible before it fades.
  float fadeDelay = 1.0f;
  // Fraction of the remaining opacity lost per second.
  float fadeSpeed = 4.0f;

  void Awake() override;
  virtual void Show();
  void Fade();
  void Reset();
  // The next showing pops in at `fraction` of the screen height.
  void PlaceInLane(float fraction);

  CalloutViewPresenter* presenter() const { return presenter_.get(); }

 protected:
  void PopIn();

 private:
  engine::Routine FadeOut();
  engine::Ref<CalloutViewPresenter> presenter_;
  glm::vec3 startPosition_{0.0f};
};

// The burning-up callout: as on fire, spinning with "Rotate" while it shows.
class CalloutBurningUpController : public CalloutOnFireController {
 public:
  void Show() override;
};

// A perfect callout at the end of a game: rises to the middle of the screen and stays.
class CalloutPerfectController : public engine::Component {
 public:
  float targetScreenFraction = 0.5f;

  void Awake() override;
  void Show();
  void Reset();
  // The next showing rises to `fraction` of the screen height, from a little below it, so it
  // never sweeps over the lanes of the callouts beneath.
  void PlaceInLane(float fraction);
  float riseFrom = 0.05f;

  CalloutViewPresenter* presenter() const { return presenter_.get(); }
  glm::vec3 startPosition() const { return startPosition_; }

 private:
  engine::Ref<CalloutViewPresenter> presenter_;
  glm::vec3 startPosition_{0.0f};
};

}  // namespace rolvex
