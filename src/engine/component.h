#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// The per-frame phases a component class takes part in, known when it is added: the engine calls a
// phase only on the components whose class (or a base below Component) overrides it.
enum PhaseBits : unsigned { kUpdatePhase = 1u, kFixedUpdatePhase = 2u, kLateUpdatePhase = 4u };
inline constexpr int kPhaseCount = 3;

template <class T>
constexpr unsigned PhasesOf() {
  unsigned phases = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= kUpdatePhase;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) phases |= kFixedUpdatePhase;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= kLateUpdatePhase;
  return phases;
}
class Collider;
struct Collision;

// Behaviour attached to a GameObject. Lifecycle: Awake when the object is created (for objects of a
// scene being loaded: after every object of that scene exists), OnEnable, Start before the first
// Update and before the object is first drawn, then Update / FixedUpdate / LateUpdate each frame while active and enabled, OnDestroy last.
class Component : public Object {
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  // Physics notifications, delivered after the physics step to the components of both objects.
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component: it runs now up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Named entry points for SendMessage (as the native plugin and SDKs deliver callbacks).
  using MessageHandler = std::function<void(const std::string&)>;
  void RegisterMessage(const std::string& method, MessageHandler handler);
  bool HandleMessage(const std::string& method, const std::string& argument);

 protected:
  // For a component whose phase (kUpdatePhase...) has nothing to do until a call on the component
  // itself gives it work again: the engine passes it by in that phase meanwhile.
  void SetPhaseIdle(unsigned phases, bool idle);

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  bool startCandidate_ = false;  // listed with the engine as one that may be due its Start
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
  std::uint64_t registrationOrder_ = 0;  // the order Start runs in, as the registry's
  unsigned phases_ = 0;
  std::size_t phaseIndex_[kPhaseCount] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                          static_cast<std::size_t>(-1)};
  std::unordered_map<std::string, MessageHandler> messages_;
};

}  // namespace engine
