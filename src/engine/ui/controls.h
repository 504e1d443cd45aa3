#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Base of the controls a pointer presses: the interactable flag (also switched off by a group above)
// and the tint of the target graphic for the normal, pressed and disabled looks.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the graphic on the own object when not set
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;

  // The own flag, the component being enabled, and every group above allowing interaction.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void ApplyTint();
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // A click from code, with the same checks as a pointer's.
  void Press();
};

// An on/off switch. Its graphic (a check mark) is drawn only while on. The change notification
// fires for every change of the value, also one made by code.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  void Awake() override;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& data) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

// A bar with a handle; the value (0 to 1) follows the pointer along the bar. The change notification
// fires for every change of the value, also one made by code.
class Scrollbar : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  float size = 0.2f;  // the handle's share of the bar
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  void Awake() override;
  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  // Places the handle for the current value and size.
  void UpdateHandle();

 private:
  void SetFromPointer(glm::vec2 position);
  float value_ = 0.0f;
};

// A viewport showing part of a larger content rectangle, moved by dragging and by the mouse wheel
// and kept inside the viewport's bounds.
class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the own rectangle when not set
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 40.0f;  // reference units per wheel notch
  Event<glm::vec2> onValueChanged;

  // 1 at the top, 0 at the bottom; a content no taller than the viewport reads 0 or 1.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);

  void OnDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  // Moves the content the least that brings `screenRect` (screen pixels, a part of the content)
  // inside the viewport, as far as the content reaches; for the keyboard's focus.
  void ScrollIntoView(const Rect& screenRect);
  RectTransform* Viewport() const;

 private:
  // Moves the content by a screen-pixel offset on the enabled axes, then back inside the bounds.
  void MoveContent(glm::vec2 pixels);
};

}  // namespace engine::ui
