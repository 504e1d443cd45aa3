#pragma once

#include <map>

#include <glm/glm.hpp>

#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One pointer (the mouse or a finger) as the handlers see it; positions in screen pixels,
// origin bottom-left.
struct PointerEventData {
  int pointerId = -1;  // -1: the mouse, else the finger id
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};        // movement since the last event
  glm::vec2 scrollDelta{0.0f};  // wheel notches (y up)
  bool dragging = false;
};

// Interfaces a component implements to receive pointer input. The event system looks for the
// nearest object at or above the hit element that has an enabled component implementing one.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) {}
  virtual void OnDrag(PointerEventData& data) = 0;
  virtual void OnEndDrag(PointerEventData& data) {}
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

// Routes the mouse and touches to the UI once per frame: a press goes to the topmost element the
// pointer reaches (groups that do not block input let it through), a release over the pressed
// element clicks it, a movement past a small threshold starts a drag (and cancels the click when
// a different element takes the drag, so a scroll never presses the button it started on).
class EventSystem {
 public:
  static EventSystem& Get();

  // Pixels a pointer must travel before a press becomes a drag.
  float dragThreshold = 10.0f;

  void Process();

  // The topmost element with a graphic that catches input at this position, or null.
  GameObject* Raycast(glm::vec2 screenPosition) const;
  // True when the mouse or any touch is over an element that catches input.
  bool IsPointerOverGameObject() const;
  // The object a press at this position would go to (the nearest press or click handler at or
  // above the topmost element hit), or null.
  GameObject* PressTargetAt(glm::vec2 screenPosition) const;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> press;  // the object that took the press (down, up or click handler)
    Ref<GameObject> drag;   // the object that takes drags
    bool eligibleForClick = false;
    bool pressed = false;
  };

  void Press(PointerState& state, glm::vec2 position);
  void Move(PointerState& state, glm::vec2 position);
  void Release(PointerState& state, glm::vec2 position);
  void Scroll(glm::vec2 position, glm::vec2 delta);

  std::map<int, PointerState> pointers_;
};

// The nearest object at or above `object` with an enabled component of type T (an interface), or null.
template <class T>
T* FindHandler(GameObject* object, GameObject** owner = nullptr);

}  // namespace engine::ui

#include "engine/game_object.h"

namespace engine::ui {
template <class T>
T* FindHandler(GameObject* object, GameObject** owner) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (auto* h = dynamic_cast<T*>(c.get()); h && c->isActiveAndEnabled()) {
        if (owner) *owner = &t->gameObject();
        return h;
      }
    }
  }
  return nullptr;
}
}  // namespace engine::ui
