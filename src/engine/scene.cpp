/*
 * Builds scenes from registered builders, hands them their parsed tuning and takes them down
 * again. Immediate and asynchronous loads both end in Build, and every unload ends in Teardown;
 * the asynchronous forms merely queue that work on the engine. A scene is in the list from before
 * its builder runs, but lookups by name skip it until it is marked loaded.
 */
#include "engine/scene.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/json_text.h"

namespace engine {

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& s : scenes_) {
    if (s->name_ == name && s->loaded_) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) {
    if (s->loaded_) out.push_back(s.get());
  }
  return out;
}

Scene* SceneManager::Build(const std::string& name) {
  if (Scene* existing = GetSceneByName(name)) {
    spdlog::warn("Scene '{}' is already loaded", name);
    return existing;
  }
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    spdlog::error("Scene '{}' is not registered", name);
    return nullptr;
  }
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scene->tuning_ = TuningOf(name);
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  // A builder may load another scene, so the outer one is remembered and put back afterwards;
  // objects made after the nested load then go into the right scene again.
  Scene* outer = building_;
  building_ = raw;
  try {
    it->second(*raw);
  } catch (const std::exception& e) {
    spdlog::error("Building scene '{}' failed: {}", name, e.what());
  }
  building_ = outer;
  raw->loaded_ = true;
  Scene::NamesChanged();
  if (!active_) active_ = raw;
  // Every object of the scene exists now; wake them in creation order.
  std::vector<Ref<GameObject>> created;
  // Waking a component can create or destroy objects, which would upset a walk over the scene's
  // own list. The references are collected first, and each is checked again just before its turn.
  for (const auto& o : raw->objects_) created.emplace_back(o.get());
  for (auto& ref : created) {
    if (GameObject* o = ref.get(); o && o->IsLive() && o->activeInHierarchy()) o->AwakeComponents();
  }
  spdlog::debug("Scene '{}' loaded ({} objects)", name, raw->objects_.size());
  return raw;
}

std::shared_ptr<const nlohmann::json> SceneManager::TuningOf(const std::string& name) {
  auto file = Engine::Get().resources().Load<TextAsset>("Scenes/" + name);
  if (!file) return nullptr;
  ParsedTuning& parsed = tunings_[name];
  // The weak pointer matches only while the very same text asset is alive, and it does not stop
  // the resource cache from freeing that asset. Invalid JSON leaves no tuning, so it is parsed and
  // reported again on the next load.
  if (parsed.source.lock() == file && parsed.tuning) return parsed.tuning;
  nlohmann::json json = ParseJson(file->text);
  parsed.source = file;
  if (json.is_discarded()) {
    spdlog::error("Tuning data of scene '{}' is not valid JSON or nests too deep", name);
    parsed.tuning = nullptr;
  } else {
    parsed.tuning = std::make_shared<const nlohmann::json>(std::move(json));
  }
  return parsed.tuning;
}

Scene* SceneManager::LoadScene(const std::string& name) { return Build(name); }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Engine::Get().QueueCompletion([] { return true; }, [this, name, op] {
    Build(name);
    op->Complete();
  });
  return op;
}

void SceneManager::Teardown(Scene& scene) {
  Engine& engine = Engine::Get();
  // The objects go first, while the scene that owns them still exists; erasing the list entry
  // below destroys the scene itself.
  for (GameObject* root : scene.GetRootGameObjects()) engine.DestroyNow(root);
  scene.loaded_ = false;
  Scene::NamesChanged();
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == &scene) {
      scenes_.erase(it);
      break;
    }
  }
  // The oldest remaining scene takes over, or none if this was the last.
  if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::UnloadScene(const std::string& name) {
  if (Scene* scene = GetSceneByName(name)) {
    Teardown(*scene);
    spdlog::debug("Scene '{}' unloaded", name);
  }
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Engine::Get().QueueCompletion([] { return true; }, [this, name, op] {
    UnloadScene(name);
    op->Complete();
  });
  return op;
}

void SceneManager::UnloadAll() {
  // Later scenes first: they were loaded into the earlier ones.
  while (!scenes_.empty()) Teardown(*scenes_.back());
}

}  // namespace engine
