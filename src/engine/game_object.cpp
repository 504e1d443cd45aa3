/*
 * Runs the life of scene objects and their components: creation, waking, activation down the
 * transform tree, lookup by name or tag, and removal from the scene that owns them. Attach
 * registers a new component with the engine, then wakes it at once or leaves that for later, when
 * a DeferWakes scope is open or the scene is not loaded yet. The flags awoken_ and enabledCalled_
 * record which callbacks have run, so Awake runs once and OnEnable and OnDisable take turns.
 * Callbacks may change the very object being worked on, so these flags are set before the call.
 */
#include "engine/game_object.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/engine.h"

namespace engine {

// ---- Component ----

Component::~Component() {
  // The derived part is already gone here, so the engine must drop its routines and registration
  // for this component before the base goes too. TryGet allows for teardown with no engine.
  if (Engine* e = Engine::TryGet()) {
    e->StopAllRoutines(this);
    e->UnregisterComponent(this);
  }
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

// A component that has not had its Awake reads as inactive even when its own flag and its object's
// are on.
bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroying_ && gameObject_->IsLive() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    if (Engine* engine = Engine::TryGet()) engine->MayHaveBecomeDue(this);
  }
  // The new flag stays stored even when no callback can run now: AwakeComponents reads enabled_
  // later and calls OnEnable then.
  if (!awoken_ || destroying_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the call, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::SetPhaseIdle(unsigned phases, bool idle) {
  if (Engine* engine = Engine::TryGet()) engine->SetPhaseIdle(this, phases, idle);
}

RoutineId Component::StartRoutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { Engine::Get().StopRoutine(id); }
void Component::StopAllRoutines() { Engine::Get().StopAllRoutines(this); }

// A second handler for the same method name replaces the first.
void Component::RegisterMessage(const std::string& method, MessageHandler handler) {
  messages_[method] = std::move(handler);
}

bool Component::HandleMessage(const std::string& method, const std::string& argument) {
  auto it = messages_.find(method);
  if (it == messages_.end()) return false;
  auto handler = it->second;  // the handler may re-register itself
  handler(argument);
  return true;
}

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Engine& engine = Engine::Get();
  Scene* scene = parent ? parent->gameObject().scene() : engine.scenes().buildingScene();
  if (!scene) scene = engine.scenes().activeScene();
  if (!scene) {
    spdlog::error("Cannot create object '{}': no scene is loaded", name);
    return nullptr;
  }
  // The scene owns the object; the caller gets a plain pointer, or null from the branch above when
  // there is no scene.
  GameObject* object = scene->AddObject(name);
  if (parent) object->transform().SetParent(parent, false);
  return object;
}

bool GameObject::IsLive() const { return !destroying_; }

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // Must come before name_ changes: the scene's name index still files the object under the old
  // name.
  if (scene_) scene_->Rename(*this, name_, name);
  name_ = std::move(name);
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.parent();
  // Reads the parent's stored flag, so a parent must be refreshed before its children. With A over
  // B over C and B switched off itself, turning A off leaves B at false, and the walk ends there
  // without visiting C.
  const bool active = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = active;
  if (active) {
    if (Engine* engine = Engine::TryGet())
      for (auto& c : components_) engine->MayHaveBecomeDue(c.get());
  }
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  // The whole subtree gets its new flags before the first callback runs. Under an inactive parent
  // only activeSelf_ changes, was equals now, and no callback follows.
  RefreshActiveInHierarchy();
  bool now = activeInHierarchy();
  if (was != now && scene_ && scene_->isLoaded() && !destroying_) PropagateActivation(now);
}

void GameObject::AwakeComponents() {
  // Goes by index because an Awake may add components and so move the vector's storage. One that
  // Attach has already woken is passed over here, as both its flags are set.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_ || !activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      Engine::Get().MayHaveBecomeDue(c);
      c->Awake();
    }
    // Awake may have removed components, so the slot is compared with c before c is read again.
    if (i < components_.size() && components_[i].get() == c && c->enabled_ && !c->enabledCalled_ &&
        !c->destroying_ && activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

void GameObject::PropagateActivation(bool becameActive) {
  if (becameActive) {
    AwakeComponents();
  } else {
    for (auto& c : components_) {
      // Only a component whose OnEnable has run gets an OnDisable.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      // Deactivating an object stops the routines of its components.
      Engine::Get().StopAllRoutines(c.get());
    }
  }
  // A copy, so a callback that adds or reparents children does not disturb the loop.
  auto children = transform_.children();
  for (Transform* child : children) {
    // A child switched off by its own flag was inactive before and stays so, and with it all that
    // hangs below.
    if (child->gameObject().activeSelf_) child->gameObject().PropagateActivation(becameActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned phases) {
  Component* c = component.get();
  // The back pointer and phases are set before the engine or any callback sees the component.
  c->gameObject_ = this;
  c->phases_ = phases;
  components_.push_back(std::move(component));
  Engine& engine = Engine::Get();
  engine.RegisterComponent(c);
  if (engine.wakeDeferral_ > 0) {
    // The object is queued, not the component, and may be queued several times; AwakeComponents
    // skips whatever has already been woken.
    engine.deferredWakes_.emplace_back(this);
    return;
  }
  // Objects of a scene being built wake together once the whole scene exists.
  if (scene_ && scene_->isLoaded() && activeInHierarchy() && !destroying_) {
    c->awoken_ = true;
    engine.MayHaveBecomeDue(c);
    c->Awake();
    if (c->enabled_ && !c->destroying_ && activeInHierarchy()) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  }
}

static bool NameMatches(const GameObject& o, const std::string& name) { return o.name() == name; }

GameObject* GameObject::Find(const std::string& name) {
  auto slash = name.find('/');
  // "a/b/c" gives the head "a" and leaves "b/c" for the transform search; without a slash the head
  // is the whole name. The head may match an object at any depth, not just a root.
  std::string head = name.substr(0, slash);
  for (Scene* scene : Engine::Get().scenes().loadedScenes()) {
    for (const auto& o : scene->objects_) {
      if (!o->IsLive() || !o->activeInHierarchy() || !NameMatches(*o, head)) continue;
      if (slash == std::string::npos) return o.get();
      Transform* t = o->transform().Find(name.substr(slash + 1));
      // When the rest of the path is not found under this object, or leads to an inactive one, the
      // search goes on with the next object of the same head name.
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (Scene* scene : Engine::Get().scenes().loadedScenes()) {
    for (const auto& o : scene->objects_) {
      if (o->IsLive() && o->activeInHierarchy() && o->CompareTag(tag)) return o.get();
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (Scene* scene : Engine::Get().scenes().loadedScenes()) {
    for (const auto& o : scene->objects_) {
      if (o->IsLive() && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
    }
  }
  return out;
}

void Destroy(GameObject* object) {
  if (object) Engine::Get().ScheduleDestroy(object);
}
void Destroy(Component* component) {
  if (component) Engine::Get().ScheduleDestroy(component);
}
void DestroyImmediate(GameObject* object) {
  if (object) Engine::Get().DestroyNow(object);
}

Engine::DeferWakes::DeferWakes() { ++Engine::Get().wakeDeferral_; }

Engine::DeferWakes::~DeferWakes() {
  Engine& engine = Engine::Get();
  // Scopes nest, and only the end of the outermost one wakes the queued objects.
  if (--engine.wakeDeferral_ > 0) return;
  // Taken out of the engine first: an Awake below may open a new scope and queue more objects,
  // which must not grow the list being walked.
  auto pending = std::move(engine.deferredWakes_);
  engine.deferredWakes_.clear();
  for (auto& ref : pending) {
    GameObject* o = ref.get();
    // Things may have changed since the object was queued, so it is checked afresh: it can be
    // gone, inactive or being destroyed by now.
    if (o && o->IsLive() && o->scene_ && o->scene_->isLoaded() && o->activeInHierarchy()) o->AwakeComponents();
  }
}

// ---- Scene ----

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (!o->transform().parent() && o->IsLive()) roots.push_back(o.get());
  }
  return roots;
}

bool Scene::IsLive(const GameObject& object) { return object.IsLive(); }

GameObject* Scene::AddObject(const std::string& name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(name, this)));
  // The index holds plain pointers. They stay good as objects_ grows, since only the owning
  // pointers move, not the objects.
  byName_[name].push_back(objects_.back().get());
  NamesChanged();
  return objects_.back().get();
}

void Scene::Rename(GameObject& object, const std::string& from, const std::string& to) {
  if (auto it = byName_.find(from); it != byName_.end()) {
    std::erase(it->second, &object);
    if (it->second.empty()) byName_.erase(it);
  }
  byName_[to].push_back(&object);
  NamesChanged();
}

// One pass over the scene's objects for a whole subtree: a scene's teardown removes every object,
// and finding each one on its own made that quadratic in the scene's size.
void Scene::RemoveObjects(const std::vector<GameObject*>& gone) {
  if (gone.empty()) return;
  std::vector<GameObject*> sorted = gone;
  std::sort(sorted.begin(), sorted.end());
  // Holds the removed objects alive while the name index is cleaned below, which still reads their
  // names.
  std::vector<std::unique_ptr<GameObject>> taken;
  taken.reserve(gone.size());
  std::size_t kept = 0;
  for (auto& p : objects_) {
    if (std::binary_search(sorted.begin(), sorted.end(), p.get())) {
      taken.push_back(std::move(p));
    } else {
      // Closes the gaps in place and keeps the order. Removing B from A, B, C, D moves C to slot 1
      // and D to slot 2, and the resize then cuts the list to 3.
      if (&objects_[kept] != &p) objects_[kept] = std::move(p);
      ++kept;
    }
  }
  objects_.resize(kept);
  for (GameObject* object : gone) {
    if (auto named = byName_.find(object->name()); named != byName_.end()) {
      std::erase(named->second, object);
      if (named->second.empty()) byName_.erase(named);
    }
  }
  NamesChanged();
  // Destroyed in the order asked for, as one at a time would have destroyed them.
  std::sort(taken.begin(), taken.end());
  for (GameObject* object : gone) {
    const auto it = std::lower_bound(taken.begin(), taken.end(), object,
                                     [](const std::unique_ptr<GameObject>& p, GameObject* o) { return p.get() < o; });
    if (it != taken.end() && it->get() == object) it->reset();
  }
}

}  // namespace engine
