#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace engine {

class Component;
class GameObject;

struct EngineConfig {
  std::uint32_t seed = 0;
  float fixedDeltaTime = 0.02f;
  std::vector<std::string> resourceRoots;  // searched in order
};

// The running engine: scenes, components, routines, time, resources, randomness and the main loop.
// One instance at a time; game code reaches it through the static facades (Time, Random, ...).
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* TryGet() { return current_; }

  SceneManager& scenes() { return scenes_; }
  ResourceManager& resources() { return resources_; }
  TimeState& time() { return time_; }
  ScreenState& screen() { return screen_; }
  std::mt19937& random() { return random_; }

  // One frame: messages, Start, fixed steps, Update, async work, routines, LateUpdate, render, destroy.
  void RunFrame(float unscaledDeltaSeconds);
  // Runs frames of a fixed length until the count is reached or a quit is requested.
  void RunFrames(std::int64_t count, float frameSeconds = 1.0f / 60.0f);

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Calls the named entry point on every component of the named object, now.
  bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);
  // Thread-safe: the message is delivered on the main thread at the start of the next frame.
  void PostMessage(std::string objectName, std::string method, std::string argument);

  // The physics world's step, called once per fixed step after FixedUpdate.
  void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
  // Engine services that advance once per frame right after the components' Update (tweens, input
  // bookkeeping). Returns an id for RemoveFrameHook.
  std::size_t AddFrameHook(std::function<void()> hook);
  void RemoveFrameHook(std::size_t id);

  // Drawing, called once per frame after LateUpdate.
  void SetRenderer(std::function<void()> render) { render_ = std::move(render); }

  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);

  // Work that finishes in a later frame: `ready` is polled once per frame on the main thread.
  void QueueCompletion(std::function<bool()> ready, std::function<void()> finish);

  std::size_t runningRoutineCount() const;
  // Components the engine calls in a phase (kUpdatePhase...), live or not yet swept.
  std::size_t phaseReceiverCount(unsigned phase) const;

  // While one lives, components added to objects do not wake; when the last one ends, every object
  // that got components wakes in creation order, so a template's parts all exist before any Awake.
  class DeferWakes {
   public:
    DeferWakes();
    ~DeferWakes();
    DeferWakes(const DeferWakes&) = delete;
    DeferWakes& operator=(const DeferWakes&) = delete;
  };

  // An engine-wide service of type T (physics world, tween runner...), made on first use with its
  // default constructor and destroyed with the engine, after every scene has been unloaded.
  template <class T>
  T& Service() {
    // Asked for many times a frame (input, physics, tweens): each thread remembers which engine it
    // last found T in, so the look-up by type runs once per engine and service.
    thread_local std::uint64_t cachedFor = 0;
    thread_local T* cached = nullptr;
    if (cachedFor == serial_) return *cached;
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    cached = static_cast<T*>(slot.get());
    cachedFor = serial_;
    return *cached;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class Component;
  friend class GameObject;
  friend class SceneManager;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyImmediate(GameObject*);

  struct Task {
    RoutineId id;
    Routine::Handle handle;
    Component* owner;
    std::weak_ptr<char> ownerAlive;
    bool stopped = false;
  };
  struct Pending {
    std::function<bool()> ready;
    std::function<void()> finish;
    std::int64_t frame;
  };
  struct Message {
    std::string object, method, argument;
  };

  void RegisterComponent(Component* component);
  void UnregisterComponent(Component* component);
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(const Component* owner);
  void ScheduleDestroy(GameObject* object);
  void ScheduleDestroy(Component* component);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  // OnDisable and OnDestroy, and its routines stopped; the component stays attached.
  void TeardownComponent(Component* component);

  // Something that can make a component due its Start or its phases happened to it (it was added,
  // enabled, woken, activated or started).
  void MayHaveBecomeDue(Component* component);
  void NoteStartCandidate(Component* component);
  void SetPhaseIdle(Component* component, unsigned phases, bool idle);
  void ForgetStartCandidate(Component* component);
  // Orders a heap of candidates so that the one registered first comes out first.
  static bool RegisteredLater(const Component* a, const Component* b);
  void RunPendingStarts();
  void StepRoutines();
  void SweepRoutines();
  void ProcessCompletions();
  void ProcessDestroyQueue();
  void DrainMessages();
  template <class F>
  void ForEachLiveComponent(F&& f);
  template <class F>
  void ForEachInPhase(unsigned phase, F&& f);
  void CompactRegistry();

  static Engine* current_;
  // Tells this engine's services from those of an engine before it at the same address; renewed
  // when the services go, so nothing remembered of them is used after that.
  static std::uint64_t NextSerial();
  std::uint64_t serial_ = NextSerial();

  TimeState time_;
  ScreenState screen_;
  std::mt19937 random_;
  SceneManager scenes_;
  ResourceManager resources_;
  std::vector<Component*> components_;  // registry; null slots are compacted at frame end
  std::vector<Component*> phaseLists_[kPhaseCount];  // the same, per phase, of the classes that have it
  // Beside each phase list, why its walk may pass an entry by without looking at the component:
  // kResting, the walk found it not started or not active and enabled, and nothing that could
  // change that has happened since; kIdle, the component said its phase has nothing to do.
  enum PhaseFlag : std::uint8_t { kResting = 1, kIdle = 2 };
  std::vector<std::uint8_t> phaseFlags_[kPhaseCount];
  bool registryHasGaps_ = false;  // a component left since the last compaction
  std::uint64_t lastRegistration_ = 0;
  // Components that may be due their Start; only a change that can make one due lists it, so a
  // frame looks at these rather than at every component.
  std::vector<Component*> startCandidates_;
  std::vector<Component*>* startingNow_ = nullptr;  // the heap a running pass of Starts takes from
  std::vector<Task> tasks_;
  RoutineId lastRoutineId_ = 0;
  int routineDepth_ = 0;
  std::vector<Pending> pending_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::mutex messageMutex_;
  std::deque<Message> messages_;
  std::function<void(float)> physicsStep_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  int wakeDeferral_ = 0;
  std::vector<Ref<GameObject>> deferredWakes_;
  std::vector<std::pair<std::size_t, std::function<void()>>> frameHooks_;
  std::size_t lastFrameHook_ = 0;
  std::function<void()> render_;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
};

// Calls a named entry point on an object, as the native plugin and SDK callbacks do.
bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
  return Engine::Get().resources().Load<T>(path);
}
template <class T, class Build>
std::shared_ptr<T> Resources::Generated(const std::string& key, Build&& build) {
  return Engine::Get().resources().Generated<T>(key, std::forward<Build>(build));
}
template <class T>
std::shared_ptr<ResourceRequest<T>> Resources::LoadAsync(const std::string& path) {
  return Engine::Get().resources().LoadAsync<T>(path);
}

// The first component of type T on an active object of the loaded scenes.
template <class T>
T* FindObjectOfType();

}  // namespace engine

#include "engine/game_object.h"

namespace engine {
template <class T>
T* FindObjectOfType() {
  for (Scene* scene : Engine::Get().scenes().loadedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (T* t = root->GetComponentInChildren<T>()) return t;
    }
  }
  return nullptr;
}
}  // namespace engine
