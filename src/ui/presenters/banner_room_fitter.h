#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace rolvex {

// Placed on a panel's stretched root (beside its SafeArea): while a banner shows, the panel's top
// edge moves down by the banner's height, so nothing of the panel sits under the banner.
class BannerRoomFitter : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  void Apply();

 private:
  engine::Ref<engine::ui::RectTransform> rect_;
  glm::vec2 baseSize_{0.0f};
  glm::vec2 basePosition_{0.0f};
  engine::Event<const engine::EventArgs&>::HandlerId changedId_ = 0;
};

}  // namespace rolvex
