/*
 * Turns pointer events into presses, toggles, bar values and content movement, and writes the
 * outcome to graphics' tints and rect transforms' anchors. The pressable controls share one gate,
 * IsInteractable, and one look, ApplyTint, from their base. Values are stored and shown before
 * listeners are invoked, so a listener reads the new state. ScrollRect keeps no position of its
 * own: it measures content and viewport on screen each time, and both dragging and the wheel end
 * in MoveContent, which enforces the bounds.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// ---- Selectable ----

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

// A control switched off while held may get no pointer-up, so the press is dropped here; otherwise
// it would come back looking pressed.
void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
  ApplyTint();
}

// Clears the press without asking IsInteractable, so a control disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // Disabled wins over pressed. LateUpdate runs this too, which is how a change of the flag or of
  // a group above reaches the graphic without any notification.
  g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

// ---- Toggle ----

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  // Setting the same value ends here, so two toggles that set each other from their listeners do
  // not call back and forth forever.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
  // Only the pointer's path asks for interactability; code can still switch a disabled toggle
  // through SetIsOn.
  if (IsInteractable()) SetIsOn(!isOn_);
}

// ---- Scrollbar ----

void Scrollbar::Awake() {
  Selectable::Awake();
  // The base has already tried the bar's own graphic; the handle's is taken only when that found
  // none.
  if (!targetGraphic && handleRect) targetGraphic = Ref<Graphic>(handleRect->GetComponent<Graphic>());
  UpdateHandle();
}

void Scrollbar::SetValueWithoutNotify(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  UpdateHandle();
}

void Scrollbar::SetValue(float v) {
  // Clamped before the comparison, so dragging past the end of a bar already at 1 raises no
  // further events.
  float clamped = std::clamp(v, 0.0f, 1.0f);
  if (clamped == value_) return;
  SetValueWithoutNotify(clamped);
  onValueChanged.Invoke(value_);
}

// Expresses the handle's place as anchors, fractions of its parent, so it follows a resized bar by
// itself. With value 0.5 and size 0.2 the free share is 0.8, so the handle spans 0.4 to 0.6.
// Reversed directions mirror it: value 0 gives 0.8 to 1.
void Scrollbar::UpdateHandle() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = vertical ? 1 : 0, other = 1 - axis;
  float s = std::clamp(size, 0.0f, 1.0f);
  float start = value_ * (1.0f - s);
  if (reversed) start = 1.0f - start - s;
  handle->anchorMin[axis] = start;
  handle->anchorMax[axis] = start + s;
  handle->anchorMin[other] = 0.0f;
  handle->anchorMax[other] = 1.0f;
}

void Scrollbar::SetFromPointer(glm::vec2 position) {
  // The handle slides inside its parent (the sliding area), else inside the bar itself.
  RectTransform* area = nullptr;
  if (handleRect && handleRect->transform().parent())
    area = handleRect->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Rect r = area->ScreenRect();
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  float handleLength = length * std::clamp(size, 0.0f, 1.0f);
  float travel = length - handleLength;
  // A handle filling the area has nowhere to go; leaving here keeps the value and avoids dividing
  // by zero.
  if (travel <= 0.0f) return;
  // Half the handle is taken off so that its middle lands under the pointer. On a 200 pixel area
  // with size 0.2 the handle is 40 and the travel 160; a pointer 100 pixels in gives 80 / 160 =
  // 0.5.
  float along = (vertical ? position.y - r.y : position.x - r.x) - handleLength * 0.5f;
  float v = std::clamp(along / travel, 0.0f, 1.0f);
  SetValue(reversed ? 1.0f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.position);
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.position);
}

// ---- ScrollRect ----

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* c = content.get();
  RectTransform* v = Viewport();
  if (!c || !v) return 0.0f;
  Rect cr = c->ScreenRect(), vr = v->ScreenRect();
  float hidden = cr.height - vr.height;
  // With next to nothing hidden the division below would blow up, so the answer is just which
  // lower edge is higher.
  if (hidden <= 1e-3f) return vr.y > cr.y ? 1.0f : 0.0f;
  return (vr.y - cr.y) / hidden;
}

namespace {
// The pixels one unit of the content's parent spans on screen.
glm::vec2 ParentPixelsPerUnit(const RectTransform& rect) {
  UiPlacement placement;
  if (!rect.Resolve(placement)) return glm::vec2(1.0f);
  glm::vec2 own = glm::vec2(rect.transform().localScale());
  // Anchored positions count in the parent's units, so the content's own scale is divided out: a
  // resolved scale of 3 with a local scale of 1.5 leaves 2 pixels per unit. The floors keep a zero
  // scale from causing a division by zero here or in the callers.
  glm::vec2 scale = placement.frame.scale / glm::max(glm::abs(own), glm::vec2(1e-6f));
  return glm::max(glm::abs(scale), glm::vec2(1e-6f));
}
}  // namespace

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  RectTransform* c = content.get();
  RectTransform* v = Viewport();
  if (!c || !v) return;
  Rect cr = c->ScreenRect(), vr = v->ScreenRect();
  float hidden = cr.height - vr.height;
  if (hidden <= 0.0f) return;
  // The wanted lower edge of the content. With the viewport's at 100 and 600 pixels hidden,
  // position 1 puts it at -500, where the tops meet, and 0 puts it at 100, where the bottoms meet.
  float target = vr.y - std::clamp(position, 0.0f, 1.0f) * hidden;
  float dy = (target - cr.y) / ParentPixelsPerUnit(*c).y;
  if (dy == 0.0f) return;
  c->SetAnchoredPosition(c->anchoredPosition() + glm::vec2(0.0f, dy));
  onValueChanged.Invoke(glm::vec2(0.0f, verticalNormalizedPosition()));
}

void ScrollRect::MoveContent(glm::vec2 pixels) {
  RectTransform* c = content.get();
  RectTransform* v = Viewport();
  if (!c || !v) return;
  if (!horizontal) pixels.x = 0.0f;
  if (!vertical) pixels.y = 0.0f;
  Rect cr = c->ScreenRect(), vr = v->ScreenRect();
  // Keep the viewport covered: content larger than the viewport may move only while it covers it;
  // smaller content does not move.
  auto clampAxis = [](float move, float cMin, float cSize, float vMin, float vSize) {
    // Besides holding small content still, this keeps lo from exceeding hi, which std::clamp does
    // not allow.
    if (cSize <= vSize) return 0.0f;
    float lo = vMin + vSize - cSize, hi = vMin;  // allowed range of the content's lower edge
    // For a viewport from 100 to 500 and content 1000 high, the lower edge may lie from -500 to
    // 100. At -450 a move of -100 is cut to -50. Content already outside the range is pulled back
    // even by a zero move.
    float moved = std::clamp(cMin + move, lo, hi);
    return moved - cMin;
  };
  pixels.x = clampAxis(pixels.x, cr.x, cr.width, vr.x, vr.width);
  pixels.y = clampAxis(pixels.y, cr.y, cr.height, vr.y, vr.height);
  if (pixels == glm::vec2(0.0f)) return;
  c->SetAnchoredPosition(c->anchoredPosition() + pixels / ParentPixelsPerUnit(*c));
  onValueChanged.Invoke(glm::vec2(0.0f, verticalNormalizedPosition()));
}

void ScrollRect::OnDrag(PointerEventData& data) { MoveContent(data.delta); }

void ScrollRect::ScrollIntoView(const Rect& r) {
  RectTransform* v = Viewport();
  if (!v) return;
  const Rect vr = v->ScreenRect();
  // Along one axis: the shift that puts [lo, lo + size] inside [vLo, vLo + vSize]; what does not
  // fit shows its top (or its left) part.
  auto shift = [](float lo, float size, float vLo, float vSize, bool showHighEnd) {
    if (size > vSize) return showHighEnd ? vLo + vSize - (lo + size) : vLo - lo;
    if (lo < vLo) return vLo - lo;
    if (lo + size > vLo + vSize) return vLo + vSize - (lo + size);
    return 0.0f;
  };
  // Vertically the high end is the top, as screen y grows upwards. MoveContent then drops the
  // shift on a switched-off axis and stops at the content's edges.
  MoveContent({shift(r.x, r.width, vr.x, vr.width, false), shift(r.y, r.height, vr.y, vr.height, true)});
}

void ScrollRect::OnScroll(PointerEventData& data) {
  UiPlacement placement;
  float pixelsPerUnit = 1.0f;
  // Sensitivity is in reference units while MoveContent takes pixels: at scale 2, one notch of 40
  // units moves 80 pixels. The vertical scale serves both axes.
  if (RectTransform* v = Viewport(); v && v->Resolve(placement)) pixelsPerUnit = std::abs(placement.frame.scale.y);
  // The wheel rolled up shows what lies above: the content moves down.
  MoveContent(glm::vec2(data.scrollDelta.x, -data.scrollDelta.y) * scrollSensitivity * pixelsPerUnit);
}

}  // namespace engine::ui
