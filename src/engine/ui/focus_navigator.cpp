#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/draw_list_source.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

namespace {

glm::vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A slider across the screen (a sideways scroll bar): the left and right keys move its value.
Scrollbar* Slider(GameObject* object) {
  auto* bar = object ? object->GetComponent<Scrollbar>() : nullptr;
  const bool sideways = bar && (bar->direction == Scrollbar::Direction::LeftToRight ||
                                bar->direction == Scrollbar::Direction::RightToLeft);
  return sideways && bar->isActiveAndEnabled() ? bar : nullptr;
}

// A control a click would reach, or a slider: it handles clicks (or slides) and, when it is a
// Selectable, is interactable. A list's upright scroll bar is left out: its items are in reach.
bool Clickable(GameObject* object) {
  bool clicks = Slider(object) != nullptr;
  for (const auto& c : object->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* selectable = dynamic_cast<Selectable*>(c.get()); selectable && !selectable->IsInteractable()) return false;
    clicks = clicks || dynamic_cast<IPointerClickHandler*>(c.get()) != nullptr;
  }
  return clicks;
}

// The scroll view a control lies in, or null.
ScrollRect* ListAbove(GameObject* object) {
  for (Transform* t = object->transform().parent(); t; t = t->parent())
    if (auto* list = t->gameObject().GetComponent<ScrollRect>(); list && list->isActiveAndEnabled()) return list;
  return nullptr;
}

// A scroll view that a pointer could reach at its viewport's centre.
bool InReach(ScrollRect& list, const EventSystem& events) {
  RectTransform* viewport = list.Viewport();
  if (!viewport) return false;
  GameObject* hit = events.Raycast(Centre(viewport->ScreenRect()));
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &list.gameObject()) return true;
  return false;
}

template <class T, class F>
void SendTo(GameObject* object, F&& f) {
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (dynamic_cast<T*>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<T*>(c));
}

}  // namespace

FocusNavigator& FocusNavigator::Get() { return Engine::Get().Service<FocusNavigator>(); }

bool FocusNavigator::isShown() const { return shown_ && focus_ && !(suspended && suspended()); }

std::vector<FocusNavigator::Control> FocusNavigator::Controls() const {
  std::vector<Control> controls;
  auto* system = Engine::Get().FindService<UiSystem>();
  if (!system) return controls;
  const EventSystem& events = EventSystem::Get();
  system->Walk(Screen::width(), Screen::height(), [&](const UiNode& node) {
    if (node.alpha <= 0.0f || !node.blocksRaycasts || !node.interactable || !Clickable(node.object)) return;
    const Rect full = node.placement.ScreenRect();
    const Rect visible = Intersect(full, node.clip);
    ScrollRect* list = ListAbove(node.object);
    // In sight and not covered by something above it (a dialog, an overlay); or scrolled out of
    // sight in a list that is itself in reach.
    const bool inSight = visible.width > 0.0f && visible.height > 0.0f &&
                         events.PressTargetAt(Centre(visible)) == node.object;
    if (!inSight && !(list && InReach(*list, events))) return;
    controls.push_back({node.object, full, list});
  });
  return controls;
}

const FocusNavigator::Control* FocusNavigator::First(const std::vector<Control>& controls) {
  const Control* best = nullptr;
  for (const auto& c : controls) {
    const glm::vec2 p = Centre(c.rect), b = best ? Centre(best->rect) : glm::vec2(0.0f);
    // Reading order: the highest row first (rows a few pixels apart count as one), then leftmost.
    if (!best || p.y > b.y + 4.0f || (std::abs(p.y - b.y) <= 4.0f && p.x < b.x)) best = &c;
  }
  return best;
}

void FocusNavigator::Focus(const Control* control) {
  focus_ = Ref<GameObject>(control ? control->object : nullptr);
  if (control && control->list) control->list->ScrollIntoView(control->rect);
}

GameObject* FocusNavigator::Neighbour(Direction direction) const {
  const auto controls = Controls();
  const Control* next = Step(controls, direction);
  return next ? next->object : nullptr;
}

const FocusNavigator::Control* FocusNavigator::Step(const std::vector<Control>& controls, Direction direction) const {
  const Control* from = nullptr;
  for (const auto& c : controls)
    if (c.object == focus_.get()) from = &c;
  if (!from) return First(controls);
  const glm::vec2 axis = direction == Direction::Up     ? glm::vec2(0, 1)
                         : direction == Direction::Down ? glm::vec2(0, -1)
                         : direction == Direction::Left ? glm::vec2(-1, 0)
                                                        : glm::vec2(1, 0);
  const glm::vec2 origin = Centre(from->rect);
  const Control* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const auto& c : controls) {
    if (&c == from) continue;
    const glm::vec2 d = Centre(c.rect) - origin;
    const float along = glm::dot(d, axis);
    // Only what lies ahead; a control beside the line counts as farther than one on it.
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * axis.y - d.y * axis.x);
    if (across > along * 2.5f) continue;
    const float score = along + across * 2.0f;
    if (score < bestScore) bestScore = score, best = &c;
  }
  return best;
}

void FocusNavigator::SetFocus(GameObject* object) {
  focus_ = Ref<GameObject>(object);
  shown_ = object != nullptr;
}

void FocusNavigator::Submit(GameObject* object) {
  // The same calls a pointer's press and release over the control make.
  PointerEventData data;
  data.position = data.pressPosition = glm::vec2(0.0f);
  Ref<GameObject> target(object);
  SendTo<IPointerDownHandler>(object, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (target) SendTo<IPointerUpHandler>(target.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (target) SendTo<IPointerClickHandler>(target.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void FocusNavigator::Process() {
  const InputState& input = Input::state();
  if (input.GetMouseButtonDown(0) || !input.touches().empty()) shown_ = false;
  const bool wasShown = shown_;
  if (suspended && suspended()) return;

  struct KeyMove {
    KeyCode key;
    Direction direction;
  };
  static constexpr KeyMove kMoves[] = {{KeyCode::UpArrow, Direction::Up},
                                       {KeyCode::DownArrow, Direction::Down},
                                       {KeyCode::LeftArrow, Direction::Left},
                                       {KeyCode::RightArrow, Direction::Right}};
  bool keyUsed = input.GetKeyDown(KeyCode::Escape);
  for (const auto& move : kMoves) {
    if (!input.GetKeyDown(move.key)) continue;
    keyUsed = true;
    // The first key only shows where the focus is.
    if (!shown_ && focus_) break;
    if (Scrollbar* slider = Slider(focus_.get());
        slider && (move.direction == Direction::Left || move.direction == Direction::Right)) {
      const bool towardsEnd = (move.direction == Direction::Right) == (slider->direction == Scrollbar::Direction::LeftToRight);
      slider->SetValue(std::clamp(slider->value() + (towardsEnd ? sliderStep : -sliderStep), 0.0f, 1.0f));
      continue;
    }
    const auto controls = Controls();
    if (const Control* next = Step(controls, move.direction)) Focus(next);
  }
  const bool submit = input.GetKeyDown(KeyCode::Return);
  if (keyUsed || submit) shown_ = true;

  // The focused control left the screen or was covered: the focus goes to what is shown now.
  if (shown_) {
    const auto controls = Controls();
    const Control* present = nullptr;
    for (const auto& c : controls)
      if (c.object == focus_.get()) present = &c;
    if (!present) {
      Focus(First(controls));
      return;  // a press meant for the old control does not fall on the new one
    }
  }
  // Enter on a hidden focus only shows it: it presses nothing the player cannot see.
  if (submit && wasShown && focus_) Submit(focus_.get());
}

void FocusNavigator::AppendFrame(const UiNode& node, int windowHeight, std::vector<UiQuad>& out) const {
  if (!isShown() || node.object != focus_.get()) return;
  const float scale = std::abs(node.placement.frame.scale.x);
  const float t = frameThickness * scale, m = frameMargin * scale;
  const Rect r = node.placement.ScreenRect();
  const float x0 = r.x - m - t, y0 = r.y - m - t, x1 = r.x + r.width + m + t, y1 = r.y + r.height + m + t;
  glm::vec4 color = frameColor;
  color.a *= 0.85f + 0.15f * std::sin(static_cast<float>(Time::realtimeSinceStartup()) * 6.0f);
  // Four bars in window pixels (origin top-left), over everything drawn so far.
  const Rect bars[] = {{x0, y1 - t, x1 - x0, t}, {x0, y0, x1 - x0, t}, {x0, y0 + t, t, y1 - y0 - 2 * t},
                       {x1 - t, y0 + t, t, y1 - y0 - 2 * t}};
  for (const Rect& b : bars) {
    const Rect window{b.x, windowHeight - b.y - b.height, b.width, b.height};
    out.push_back(MakeUiQuad(window, nullptr, Rect{0, 0, 1, 1}, color, Rect{0, 0, 0, 0}));
  }
}

}  // namespace engine::ui
