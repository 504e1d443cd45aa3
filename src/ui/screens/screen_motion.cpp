/*
 * Swings a panel element around the place it was laid out, using sine waves of real time. The
 * first frame that finds a rectangle stores the resting position and alpha, and each later frame
 * is computed from those, so errors never build up.
 */
#include "ui/screens/screen_motion.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace rolvex {

void ScreenMotion::LateUpdate() {
  // Also guards the division by `period` below.
  if (period <= 0.0f) return;
  if (!home_) {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    rect_ = rect;
    graphic_ = GetComponent<engine::ui::Graphic>();
    home_ = rect->anchoredPosition();
    if (graphic_) baseAlpha_ = graphic_->color.a;
  }
  engine::ui::RectTransform* rect = rect_.get();
  if (!rect) return;
  engine::ui::Graphic* graphic = graphic_.get();
  const float t = static_cast<float>(engine::Time::realtimeSinceStartup()) / period + phase;
  const float wave = std::sin(t * 2.0f * std::numbers::pi_v<float>);
  // Half the speed of `wave`: with a period of 4 the bob repeats every 4 seconds and the sway
  // every 8.
  const float slow = std::sin(t * std::numbers::pi_v<float>);
  rect->SetAnchoredPosition(*home_ + glm::vec2(sway * slow, bob * wave));
  if (pulse != 0.0f) transform().SetLocalScale(glm::vec3(1.0f + pulse * wave));
  // The bracket maps the wave to 0..1, so a fade of 0.4 moves alpha between the base value and 60%
  // of it, never above the base.
  if (fade != 0.0f && graphic) graphic->color.a = baseAlpha_ * (1.0f - fade * (0.5f + 0.5f * wave));
}

}  // namespace rolvex
