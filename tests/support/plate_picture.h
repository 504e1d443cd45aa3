#pragma once

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/picture_decoder.h"
#include "engine/rendering.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

// How opaque an element's stretched picture is at a screen point (0 outside the element), read
// from the picture file itself, so a test can tell whether something laid over the element sits on
// its painted shape or hangs past a rounded end into thin air.
class PlatePicture {
 public:
  explicit PlatePicture(const engine::GameObject& element) {
    auto* image = element.GetComponent<engine::ui::Image>();
    rect_ = element.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    if (image && image->sprite) picture_ = engine::DecodePicture(image->sprite->bytes, false);
  }
  bool ok() const { return picture_.ok(); }
  float AlphaAt(glm::vec2 p) const {
    if (!ok() || rect_.width <= 0 || rect_.height <= 0) return 0.0f;
    const float u = (p.x - rect_.x) / rect_.width, v = (p.y - rect_.y) / rect_.height;
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return 0.0f;
    // Screen rows grow upwards, picture rows downwards.
    const int x = static_cast<int>(u * picture_.width), y = static_cast<int>((1 - v) * picture_.height);
    return picture_.levels[0][(static_cast<std::size_t>(y) * picture_.width + x) * 4 + 3] / 255.0f;
  }

 private:
  engine::Rect rect_;
  engine::DecodedPicture picture_;
};

}  // namespace testing_support
