#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen.h"
#include "engine/ui/rect_transform.h"

namespace rolvex {

// Fits a panel's root rectangle to the screen area free of notches and rounded corners, once, when
// the panel starts.
class SafeArea : public engine::Component {
 public:
  void Awake() override;
  void Start() override { Refresh(); }

  void Refresh();
  void ApplySafeArea(engine::Rect area);

  engine::Ref<engine::ui::RectTransform> Panel;
  engine::Rect LastSafeArea{0, 0, 0, 0};
};

}  // namespace rolvex
