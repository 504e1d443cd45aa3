#include "engine/ui/element_finder.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

void Collect(GameObject& object, const std::string& name, std::vector<GameObject*>& out) {
  if (object.name() == name) out.push_back(&object);
  for (Transform* child : object.transform().children()) Collect(child->gameObject(), name, out);
}

bool IsAtOrBelow(const GameObject* hit, const GameObject& element) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &element) return true;
  return false;
}

}  // namespace

std::vector<GameObject*> FindAllNamed(const std::string& name) {
  std::vector<GameObject*> out;
  for (Scene* scene : Engine::Get().scenes().loadedScenes())
    for (GameObject* root : scene->GetRootGameObjects()) Collect(*root, name, out);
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
