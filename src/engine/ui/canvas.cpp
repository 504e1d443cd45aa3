/*
 * Keeps the list of enabled canvases and walks their object trees, handing each placed UI node to
 * a visitor. Canvases enter the list when enabled and leave it when disabled. A walk picks the
 * root canvases of one render mode, sorts them, places each root and descends depth first, passing
 * placement, clip, alpha and input flags from parent to child. The system also hooks event and
 * focus processing into the frame.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"

namespace engine::ui {

// World-space placement takes its size and pivot from this component, so one is added when the
// object has none.
void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Get().Register(this); }

void Canvas::OnDisable() {
  // Uses the lookups that may return null, since a canvas can be disabled when the engine or the
  // system is not there; then there is no list to leave.
  if (auto* engine = Engine::TryGet()) {
    if (auto* system = engine->FindService<UiSystem>()) system->Unregister(this);
  }
}

// Takes the smaller ratio so the whole reference area fits: 1920x1080 on a 1280x1024 screen gives
// 0.667, not 0.948. Sizes of zero or less give 1, which keeps RootPlacement from dividing by zero.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 || screenHeight <= 0)
    return 1.0f;
  return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
}

UiPlacement Canvas::RootPlacement(int screenWidth, int screenHeight) const {
  UiPlacement out;
  out.canvas = const_cast<Canvas*>(this);
  if (isWorldSpace()) {
    const auto* rect = GetComponent<RectTransform>();
    glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(0.0f);
    glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
    // Puts the origin at the pivot: 200x100 with a centred pivot starts at (-100, -50). The screen
    // size plays no part in world space.
    out.local = Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    out.frame.scale = glm::vec2(dynamicPixelsPerUnit);
    return out;
  }
  float s = ScaleFactor(screenWidth, screenHeight);
  // The screen measured in canvas units: at scale 0.667, 1280x1024 becomes 1920x1536, so the spare
  // direction gains room instead of stretching.
  out.local = Rect{0.0f, 0.0f, screenWidth / s, screenHeight / s};
  out.frame.scale = glm::vec2(s);
  out.frame.offset = glm::vec2(0.0f);
  return out;
}

// A Canvas on an ancestor counts even if disabled. A nested canvas starts no walk of its own and
// is visited as part of the outer tree.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

UiSystem::UiSystem() {
  // The engine drops its frame hooks before its services, so the hook never outlives this.
  Engine::Get().AddFrameHook([this] {
    // Events are processed before focus in every frame.
    EventSystem::Get().Process();
    FocusNavigator::Get().Process();
  });
}

UiSystem& UiSystem::Get() { return Engine::Get().Service<UiSystem>(); }

void UiSystem::Register(Canvas* canvas) {
  // Removing first prevents duplicates and gives a re-enabled canvas a fresh order, behind others
  // with the same sortingOrder.
  Unregister(canvas);
  canvases_.push_back(Entry{Ref<Canvas>(canvas), nextOrder_++});
}

void UiSystem::Unregister(Canvas* canvas) {
  // Also clears out entries whose canvas no longer exists.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [canvas](const Entry& e) { return !e.canvas || e.canvas.get() == canvas; }),
                  canvases_.end());
}

std::vector<Canvas*> UiSystem::RootCanvases(Canvas::RenderMode mode) const {
  std::vector<const Entry*> live;
  for (const auto& e : canvases_) {
    Canvas* c = e.canvas.get();
    if (c && c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode == mode) live.push_back(&e);
  }
  std::stable_sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) {
    if (a->canvas->sortingOrder != b->canvas->sortingOrder) return a->canvas->sortingOrder < b->canvas->sortingOrder;
    // Registration order breaks ties, so canvases with equal sortingOrder keep a steady sequence
    // from frame to frame.
    return a->order < b->order;
  });
  std::vector<Canvas*> out;
  for (const Entry* e : live) out.push_back(e->canvas.get());
  return out;
}

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give size 0 instead of a negative one: spans 0 to 10 and 20 to 30
  // yield width 0.
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void WalkChildren(const UiNode& parent, const std::function<void(const UiNode&)>& visit) {
  for (Transform* child : parent.object->transform().children()) {
    GameObject& object = child->gameObject();
    // Checking the object's own flag is enough, because the walk never descends into an inactive
    // parent.
    if (!object.activeSelf()) continue;
    auto* rect = object.GetComponent<RectTransform>();
    // Skips the whole subtree too, even if deeper objects have a RectTransform.
    if (!rect) continue;  // not part of the layout
    // Starts from a copy, so the child inherits the parent's state and its changes do not reach
    // its siblings.
    UiNode node = parent;
    node.object = &object;
    node.placement = rect->PlaceIn(parent.placement);
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
      // Alpha multiplies down the tree, 0.5 inside 0.5 giving 0.25, while the flags below can only
      // be switched off: a child group cannot undo its parent's block.
      node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
      node.interactable = node.interactable && group->interactable;
    }
    visit(node);
    // Applied after the visit, so a mask clips its descendants but not its own node.
    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled())
      node.clip = Intersect(node.clip, node.placement.ScreenRect());
    WalkChildren(node, visit);
  }
}

}  // namespace

namespace {
void WalkCanvases(const std::vector<Canvas*>& canvases, int screenWidth, int screenHeight, bool world,
                  const std::function<void(const UiNode&)>& visit) {
  int index = 0;
  for (Canvas* canvas : canvases) {
    UiNode root;
    root.object = &canvas->gameObject();
    root.placement = canvas->RootPlacement(screenWidth, screenHeight);
    // World canvases have no screen edge, so they get a rectangle large enough to act as no clip,
    // and masks can intersect with it as usual.
    root.clip = world ? Rect{-1e7f, -1e7f, 2e7f, 2e7f} : Rect{0.0f, 0.0f, float(screenWidth), float(screenHeight)};
    root.canvasIndex = index++;
    if (auto* group = root.object->GetComponent<CanvasGroup>(); group && group->enabled()) {
      root.alpha = std::clamp(group->alpha, 0.0f, 1.0f);
      root.blocksRaycasts = group->blocksRaycasts;
      root.interactable = group->interactable;
    }
    visit(root);
    WalkChildren(root, visit);
  }
}
}  // namespace

void UiSystem::Walk(int screenWidth, int screenHeight, const std::function<void(const UiNode&)>& visit) const {
  WalkCanvases(RootCanvases(Canvas::RenderMode::ScreenSpace), screenWidth, screenHeight, false, visit);
}

void UiSystem::WalkWorld(const std::function<void(const UiNode&)>& visit) const {
  // The zero screen size is never read, since world-space placement ignores it.
  WalkCanvases(RootCanvases(Canvas::RenderMode::WorldSpace), 0, 0, true, visit);
}

// Computes the group state of a single object without a walk, from the object itself up to the top
// of its hierarchy. Going upwards gives the same result as going down, because products and
// logical ANDs do not depend on order.
GroupState GroupStateOf(const GameObject& object) {
  GroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && group->enabled()) {
      state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      state.interactable = state.interactable && group->interactable;
    }
  }
  return state;
}

}  // namespace engine::ui
