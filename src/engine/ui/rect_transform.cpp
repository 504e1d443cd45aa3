/*
 * Works out where a UI element lies, from its anchors, pivot, size delta and local transform to
 * pixels on the screen. Resolve climbs the parent chain until it meets a root canvas, and PlaceIn
 * then turns each parent's placement into its child's on the way back down. The size queries go
 * through the same climb, so nothing is cached here and a changed anchor or parent shows in the
 * next call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// Maps two opposite corners and sorts them, so a negative scale still gives a positive width. With
// scale -1 and offset 200, x from -50 to 50 maps to 250 and 150, which gives x 150 and width 100.
Rect UiFrame::Apply(const Rect& local) const {
  glm::vec2 a = Apply(glm::vec2(local.x, local.y));
  glm::vec2 b = Apply(glm::vec2(local.x + local.width, local.y + local.height));
  glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(transform().localPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  glm::vec3 p = transform().localPosition();
  transform().SetLocalPosition(glm::vec3(position, p.z));
}

glm::vec2 RectTransform::ParentSize() const {
  Transform* parent = transform().parent();
  if (!parent) return glm::vec2(0.0f);
  auto* parentRect = parent->gameObject().GetComponent<RectTransform>();
  UiPlacement placement;
  if (!parentRect || !parentRect->Resolve(placement)) return glm::vec2(0.0f);
  return {placement.local.width, placement.local.height};
}

glm::vec2 RectTransform::size() const {
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    UiPlacement placement;
    Resolve(placement);
    return {placement.local.width, placement.local.height};
  }
  // With a parent 800 wide, anchors 0 and 1 and a size delta of -20, the width is 780. With equal
  // anchors the parent's size drops out and the size delta is the size.
  return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    UiPlacement placement;
    Resolve(placement);
    return placement.local;
  }
  glm::vec2 s = size();
  return Rect{-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
  int i = static_cast<int>(axis);
  // Solves size() for the size delta: a parent 800 wide with anchors 0.25 and 0.75 contributes
  // 400, so a new size of 500 stores 100.
  sizeDelta[i] = newSize - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

glm::vec2 RectTransform::LocalPivotPosition() const {
  Transform* parent = transform().parent();
  auto* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!parentRect) return anchoredPosition();
  Rect p = parentRect->rect();
  glm::vec2 parentSize(p.width, p.height);
  glm::vec2 parentMin(p.x, p.y);
  glm::vec2 aMin = parentMin + parentSize * anchorMin;
  glm::vec2 aMax = parentMin + parentSize * anchorMax;
  return aMin + (aMax - aMin) * pivot + anchoredPosition();
}

void RectTransform::SetLocalPivotPosition(glm::vec2 position) {
  // The anchor part of the pivot position does not depend on the anchored position, so moving by
  // the difference reaches the target in one step.
  SetAnchoredPosition(anchoredPosition() + (position - LocalPivotPosition()));
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
  const Rect& p = parent.local;
  glm::vec2 parentMin(p.x, p.y), parentSize(p.width, p.height);
  glm::vec2 aMin = parentMin + parentSize * anchorMin;
  glm::vec2 aMax = parentMin + parentSize * anchorMax;
  glm::vec2 s = (aMax - aMin) + sizeDelta;
  glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition();
  glm::vec2 scale = glm::vec2(transform().localScale());
  UiPlacement out;
  out.canvas = parent.canvas;
  out.local = Rect{-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
  out.frame.offset = parent.frame.Apply(pivotPoint);
  // The own scale enters the frame but not the offset above, which holds the pivot still while the
  // element scales about it.
  out.frame.scale = parent.frame.scale * scale;
  return out;
}

bool RectTransform::Resolve(UiPlacement& out, int screenWidth, int screenHeight) const {
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    out = canvas->RootPlacement(screenWidth, screenHeight);
    return true;
  }
  Transform* parent = transform().parent();
  if (!parent) return false;
  auto* parentRect = parent->gameObject().GetComponent<RectTransform>();
  UiPlacement parentPlacement;
  // A parent without a RectTransform breaks the chain, even if a canvas lies higher up. On failure
  // `out` is left as it was.
  if (!parentRect || !parentRect->Resolve(parentPlacement, screenWidth, screenHeight)) return false;
  out = PlaceIn(parentPlacement);
  return true;
}

bool RectTransform::Resolve(UiPlacement& out) const { return Resolve(out, Screen::width(), Screen::height()); }

Rect RectTransform::ScreenRect() const {
  UiPlacement placement;
  if (!Resolve(placement)) return Rect{};
  return placement.ScreenRect();
}

}  // namespace engine::ui
