/*
 * Turns the screen's safe area, in pixels, into the anchors of the panel's rectangle, which are
 * fractions of the screen. Awake must find the rectangle before Start calls Refresh.
 */
#include "ui/presenters/safe_area.h"

#include <glm/glm.hpp>

#include "engine/game_object.h"

namespace rolvex {

void SafeArea::Awake() { Panel = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>()); }

void SafeArea::Refresh() {
  engine::Rect area = engine::Screen::safeArea();
  // LastSafeArea starts all zero, so the first area with a size counts as a change.
  if (!(area == LastSafeArea)) ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(engine::Rect area) {
  LastSafeArea = area;
  auto* panel = Panel.get();
  const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
  // A zero width or height would make the divisions below meaningless.
  if (!panel || width <= 0.0f || height <= 0.0f) return;
  // On a 1000 x 2000 screen, an area at y 100 and 1800 high gives vertical anchors 0.05 and 0.95.
  panel->anchorMin = glm::vec2(area.x / width, area.y / height);
  panel->anchorMax = glm::vec2((area.x + area.width) / width, (area.y + area.height) / height);
}

}  // namespace rolvex
