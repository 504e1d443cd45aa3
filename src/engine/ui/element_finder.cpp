#include "engine/ui/element_finder.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// Where an object sits in its scene's hierarchy: its root's place among the scene's objects, then
// the sibling index at every level down. Ordering by it gives the order of a depth-first walk.
std::vector<std::size_t> HierarchyKey(const GameObject& object, const std::vector<GameObject*>& sceneOrder) {
  std::vector<std::size_t> key;
  const Transform* t = &object.transform();
  for (; t->parent(); t = t->parent()) key.push_back(static_cast<std::size_t>(t->GetSiblingIndex()));
  const auto root = std::find(sceneOrder.begin(), sceneOrder.end(), &t->gameObject());
  key.push_back(static_cast<std::size_t>(root - sceneOrder.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

bool IsAtOrBelow(const GameObject* hit, const GameObject& element) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &element) return true;
  return false;
}

}  // namespace

// Called every frame by whatever taps by name, over scenes of thousands of objects: each scene's
// objects of that name come from its index by name, and only when a name occurs more than once
// are the finds put in hierarchy order.
std::vector<GameObject*> FindAllNamed(const std::string& name) {
  std::vector<GameObject*> out;
  for (Scene* scene : Engine::Get().scenes().loadedScenes()) {
    const std::size_t first = out.size();
    scene->ForEachNamed(name, [&](GameObject& o) { out.push_back(&o); });
    if (out.size() - first < 2) continue;
    const std::vector<GameObject*> sceneOrder = scene->GetRootGameObjects();
    std::vector<std::pair<std::vector<std::size_t>, GameObject*>> keyed;
    for (std::size_t i = first; i < out.size(); ++i) keyed.emplace_back(HierarchyKey(*out[i], sceneOrder), out[i]);
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) out[first + i] = keyed[i].second;
  }
  return out;
}

std::optional<glm::vec2> ReachablePoint(const std::string& name) {
  for (GameObject* object : FindAllNamed(name)) {
    if (!object->activeInHierarchy()) continue;
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) continue;
    const Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) continue;
    const glm::vec2 middle(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    if (IsAtOrBelow(EventSystem::Get().Raycast(middle), *object)) return middle;
  }
  return std::nullopt;
}

bool Tap(const std::string& name) {
  const std::optional<glm::vec2> at = ReachablePoint(name);
  if (!at) return false;
  GameObject* hit = EventSystem::Get().Raycast(*at);
  auto* handler = FindHandler<IPointerClickHandler>(hit);
  if (!handler) return false;
  PointerEventData data;
  data.position = data.pressPosition = *at;
  handler->OnPointerClick(data);
  return true;
}

}  // namespace engine::ui
