/*
 * Turns one frame's mouse, touch and wheel input into handler calls on interface objects. Process
 * drives a small state per pointer, kept in pointers_ under -1 for the mouse and 0 upwards for
 * fingers, through Press, Move and Release. Press raycasts and fixes the press and drag targets,
 * which the later steps use until Release clears them. Handlers may change the interface while
 * being called, so targets are held as Ref and looked up again.
 */
#include "engine/ui/event_system.h"

#include <set>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {

// Edges count as inside, so a point on a border shared by two elements hits both and the later
// drawn one wins.
bool Contains(const Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

// The object that takes a press: the nearest one that handles presses or clicks.
GameObject* PressTarget(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // A disabled component lets the press go on to an ancestor. A Selectable with only its
      // interactable flag off is still enabled, so it takes the press and nothing above it gets
      // it.
      if (!c->isActiveAndEnabled()) continue;
      if (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get()))
        return &t->gameObject();
    }
  }
  return nullptr;
}

// Calls `f` on every enabled component of `object` implementing T; the list is taken first, so a
// handler that changes the object does not upset the loop.
template <class T, class F>
void Send(GameObject* object, F&& f) {
  if (!object) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components()) {
    if (dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
  }
  for (auto& ref : targets) {
    Component* c = ref.get();
    // Checked right before the call, since an earlier handler in the list may have removed or
    // disabled this component.
    if (c && c->isActiveAndEnabled()) f(*dynamic_cast<T*>(c));
  }
}

}  // namespace

EventSystem& EventSystem::Get() { return Engine::Get().Service<EventSystem>(); }

// The walk runs in drawing order, so the last match is the one on top and there is no early exit.
// An element must contain the point both in its own rectangle and in the clip imposed by its
// ancestors. The result is the graphic's object; callers search upwards from it for a handler.
GameObject* EventSystem::Raycast(glm::vec2 position) const {
  GameObject* top = nullptr;
  auto* system = Engine::Get().FindService<UiSystem>();
  if (!system) return nullptr;
  system->Walk(Screen::width(), Screen::height(), [&](const UiNode& node) {
    if (!node.blocksRaycasts) return;
    auto* graphic = node.object->GetComponent<Graphic>();
    if (!graphic || !graphic->isActiveAndEnabled() || !graphic->raycastTarget) return;
    if (Contains(node.clip, position) && Contains(node.placement.ScreenRect(), position)) top = node.object;
  });
  return top;
}

GameObject* EventSystem::PressTargetAt(glm::vec2 position) const { return PressTarget(Raycast(position)); }

bool EventSystem::IsPointerOverGameObject() const {
  const InputState& input = Input::state();
  // Any graphic that catches raycasts counts here, whether or not something above it handles
  // input.
  if (Raycast(input.mousePosition())) return true;
  for (const Touch& touch : input.touches()) {
    if (Raycast(touch.position)) return true;
  }
  return false;
}

void EventSystem::Process() {
  InputState& input = Input::state();
  glm::vec2 mousePosition = input.mousePosition();
  // A touch screen's presses often come as mouse presses too (and a window emulating touch sends
  // both): while fingers are down only they count, so a tap is never handled twice.
  const bool touching = !input.touches().empty();
  PointerState& mouse = pointers_[-1];
  mouse.data.pointerId = -1;
  if (!touching) {
    if (input.GetMouseButtonDown(0)) {
      Press(mouse, mousePosition);
    } else if (mouse.pressed) {
      Move(mouse, mousePosition);
    }
    // Not an else of the branch above: a button pressed and let go within one frame gets its Press
    // there and its Release here.
    if (input.GetMouseButtonUp(0) && mouse.pressed) Release(mouse, mousePosition);
  }
  if (input.mouseScrollDelta() != glm::vec2(0.0f)) Scroll(mousePosition, input.mouseScrollDelta());

  std::set<int> seen;
  for (const Touch& touch : input.touches()) {
    // Negative finger ids become 0, which keeps them off the mouse's entry at -1.
    int id = touch.fingerId < 0 ? 0 : touch.fingerId;
    seen.insert(id);
    PointerState& state = pointers_[id];
    state.data.pointerId = id;
    switch (touch.phase) {
      case TouchPhase::Began: Press(state, touch.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (state.pressed) Move(state, touch.position);
        break;
      case TouchPhase::Ended:
        // A finger put down and lifted between two frames arrives as an end only: a tap.
        if (!state.pressed) Press(state, touch.position);
        Release(state, touch.position);
        break;
      case TouchPhase::Canceled:
        // Cleared before Release, so the target still gets its pointer-up but no click.
        state.eligibleForClick = false;
        if (state.pressed) Release(state, touch.position);
        break;
    }
  }
  // A finger that vanished without ending lets go without a click.
  for (auto& [id, state] : pointers_) {
    // The mouse is left out because it never appears in `seen`; its release is handled above.
    if (id < 0 || seen.count(id) || !state.pressed) continue;
    state.eligibleForClick = false;
    Release(state, state.data.position);
  }
}

void EventSystem::Press(PointerState& state, glm::vec2 position) {
  // A pointer still held is finished first at its last position, so the old targets get their
  // pointer-up and end of drag before being replaced.
  if (state.pressed) Release(state, state.data.position);
  state.data.position = state.data.pressPosition = position;
  state.data.delta = glm::vec2(0.0f);
  state.data.dragging = false;
  GameObject* hit = Raycast(position);
  GameObject* press = PressTarget(hit);
  GameObject* drag = nullptr;
  // Looked up apart from the press target, so they may differ: pressing a button inside a scroll
  // view gives the button the press and the ScrollRect the drag.
  FindHandler<IDragHandler>(hit, &drag);
  state.press = Ref<GameObject>(press);
  state.drag = Ref<GameObject>(drag);
  state.pressed = true;
  state.eligibleForClick = press != nullptr;
  Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(state.data); });
}

void EventSystem::Move(PointerState& state, glm::vec2 position) {
  state.data.delta = position - state.data.position;
  // Kept current even without a drag target, because Release and the next delta start from it.
  state.data.position = position;
  GameObject* drag = state.drag.get();
  if (!drag) return;
  // Measured from the press point, not from the last position. With a threshold of 10, steps of 6
  // and 5 pixels the same way start the drag at 11, and the first OnDrag carries only the last 5.
  if (!state.data.dragging && glm::length(position - state.data.pressPosition) >= dragThreshold) {
    state.data.dragging = true;
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(state.data); });
    // Once a different object drags, the press is given up: a button under a scrolling finger is
    // let go and not clicked. A Scrollbar is both targets, so it stays pressed.
    if (GameObject* press = state.press.get(); press && press != drag) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
      state.press.reset();
      state.eligibleForClick = false;
    }
  }
  if (state.data.dragging && state.data.delta != glm::vec2(0.0f))
    Send<IDragHandler>(state.drag.get(), [&](IDragHandler& h) { h.OnDrag(state.data); });
}

void EventSystem::Release(PointerState& state, glm::vec2 position) {
  // The last stretch goes through Move first, so it can still scroll, or start a drag that cancels
  // the click.
  if (position != state.data.position) Move(state, position);
  GameObject* press = state.press.get();
  Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(state.data); });
  // A click needs the pointer to come up over the same press target; sliding off a button before
  // letting go does nothing more than release it.
  if (press && state.eligibleForClick && PressTarget(Raycast(position)) == press)
    Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(state.data); });
  if (state.data.dragging)
    Send<IDragHandler>(state.drag.get(), [&](IDragHandler& h) { h.OnEndDrag(state.data); });
  // Reset only after the handlers have run, as they are given this state and the drag check above
  // reads it.
  state.press.reset();
  state.drag.reset();
  state.pressed = false;
  state.eligibleForClick = false;
  state.data.dragging = false;
}

void EventSystem::Scroll(glm::vec2 position, glm::vec2 delta) {
  GameObject* owner = nullptr;
  if (!FindHandler<IScrollHandler>(Raycast(position), &owner)) return;
  // Fresh event data, so the wheel does not disturb a press or drag in progress.
  PointerEventData data;
  data.position = position;
  data.scrollDelta = delta;
  Send<IScrollHandler>(owner, [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine::ui
