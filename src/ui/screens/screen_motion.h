#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace engine::ui {
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace rolvex {

// Gentle, endless movement of a title-screen element, set in its panel: a bob up and down, a sway
// from side to side (pixels of the reference canvas), a pulse of its size and a fade of its
// picture (fractions). It follows real time, so it moves while the game behind is frozen.
class ScreenMotion : public engine::Component {
 public:
  float bob = 0.0f;
  float sway = 0.0f;
  float pulse = 0.0f;
  float fade = 0.0f;
  float period = 4.0f;  // seconds for one swing
  float phase = 0.0f;   // fraction of a period

  void LateUpdate() override;

 private:
  std::optional<glm::vec2> home_;
  // Found at the first frame with the home position: the motion runs every frame of every screen.
  engine::Ref<engine::ui::RectTransform> rect_;
  engine::Ref<engine::ui::Graphic> graphic_;
  float baseAlpha_ = 1.0f;
};

}  // namespace rolvex
