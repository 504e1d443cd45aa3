#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async_operation.h"

namespace engine {

class GameObject;

// A set of objects loaded and unloaded together. It owns its objects.
class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  // Tuning data of the scene (resources/Scenes/<name>.json), or null when it has none.
  const nlohmann::json& tuning() const { return tuning_ ? *tuning_ : kNoTuning; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t objectCount() const { return objects_.size(); }
  // Every object of the scene that is not being destroyed, in the order they were made.
  template <class F>
  void ForEachObject(F&& visit) const {
    for (const auto& o : objects_)
      if (IsLive(*o)) visit(*o);
  }
  // Every object of the scene with this name that is not being destroyed, in no set order: what
  // taps by name look up every frame, without a walk over the whole scene.
  template <class F>
  void ForEachNamed(const std::string& name, F&& visit) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return;
    for (GameObject* o : it->second)
      if (IsLive(*o)) visit(*o);
  }
  // Grows whenever an object of any scene is made, renamed or goes, and when a scene loads or
  // unloads: while it stands, every name has the objects it had.
  static std::uint64_t namesRevision() { return lastNamesChange_; }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Engine;

  static bool IsLive(const GameObject& object);
  GameObject* AddObject(const std::string& name);
  // Takes the objects out of the scene and destroys them in the order given.
  void RemoveObjects(const std::vector<GameObject*>& gone);
  void Rename(GameObject& object, const std::string& from, const std::string& to);
  static void NamesChanged() { ++lastNamesChange_; }

  static inline std::uint64_t lastNamesChange_ = 0;
  std::string name_;
  // Shared with the scene manager, which parses a scene's file once for every load of it.
  std::shared_ptr<const nlohmann::json> tuning_;
  static inline const nlohmann::json kNoTuning{};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  bool loaded_ = false;
};

// Builds a scene's objects and components from its tuning data.
using SceneBuilder = std::function<void(Scene& scene)>;

// Scenes registered by name; loaded and unloaded additively. Asynchronous requests finish in a
// later frame, so a routine waits for them.
class SceneManager {
 public:
  void Register(const std::string& name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }

  // Loads at once (the start scene). Returns null when the name is unknown.
  Scene* LoadScene(const std::string& name);
  AsyncOperationPtr LoadSceneAsync(const std::string& name);
  AsyncOperationPtr UnloadSceneAsync(const std::string& name);
  // Unloads at once; for shutdown and tests.
  void UnloadScene(const std::string& name);
  void UnloadAll();

  Scene* GetSceneByName(const std::string& name) const;
  std::vector<Scene*> loadedScenes() const;
  Scene* activeScene() const { return active_; }
  void SetActiveScene(Scene* scene) { active_ = scene; }
  // The scene whose builder is running, so new objects go into it.
  Scene* buildingScene() const { return building_; }

 private:
  Scene* Build(const std::string& name);
  void Teardown(Scene& scene);
  std::shared_ptr<const nlohmann::json> TuningOf(const std::string& name);

  // A scene's parsed tuning, with the file it was parsed from: while the resource cache keeps that
  // file, a new load of the scene (every new game) takes the parse as it is.
  struct ParsedTuning {
    std::weak_ptr<const void> source;
    std::shared_ptr<const nlohmann::json> tuning;
  };
  std::map<std::string, ParsedTuning> tunings_;

  std::map<std::string, SceneBuilder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
};

}  // namespace engine
