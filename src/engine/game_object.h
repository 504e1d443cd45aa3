#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class Scene;

// A named, tagged object of a scene with a transform and components.
// Create objects with GameObject::Create; the scene owns them.
class GameObject : public Object {
 public:
  // Creates an object in the parent's scene, else in the scene being built, else the active scene.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // Finds an active object by name in the loaded scenes ("a/b" paths search children).
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date when this object's or an ancestor's flag or a parent changes: asked far more
  // often (every component, every phase, every frame) than it changes.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), PhasesOf<T>());
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get()); t && !c->destroying_) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = As<T>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    return out;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  // A class nothing derives from is told by its exact type, far cheaper than a cast through the
  // hierarchy for every component that is not one.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Component;
  friend class Transform;
  GameObject(std::string name, Scene* scene);
  // Recomputes activeInHierarchy for this object and everything below it.
  void RefreshActiveInHierarchy();
  void Attach(std::unique_ptr<Component> component, unsigned phases);
  // Awake (once) and OnEnable for this object's components; for an object that just became active.
  void AwakeComponents();
  void PropagateActivation(bool becameActive);
  bool IsLive() const;  // not being destroyed

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

// The component of type T on the active object of that name, or null.
template <class T>
T* FindComponent(const std::string& objectName) {
  GameObject* object = GameObject::Find(objectName);
  return object ? object->GetComponent<T>() : nullptr;
}

// Destroys at the end of the frame (children with their parent).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once; for teardown outside of per-frame work.
void DestroyImmediate(GameObject* object);

}  // namespace engine
