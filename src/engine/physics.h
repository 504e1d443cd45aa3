#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace engine {

class GameObject;
class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct WorldImpl;
struct ColliderState;
struct BodyState;
struct ShapeData;
}  // namespace physics_detail

// Surface response of a collider. When two colliders touch, each value is combined from both sides
// with the combine mode that ranks higher of the two (Average < Minimum < Multiply < Maximum), so
// two default materials average. The simulation has one Coulomb coefficient per contact: it is the
// combined dynamicFriction (staticFriction is kept for authoring data only). rollingFriction is a
// length in metres: the torque that resists rolling is rollingFriction x the normal force; it is
// combined with frictionCombine. bounciness 0 stops dead, 1 keeps the approach speed.
struct PhysicsMaterial {
  enum class Combine { Average, Minimum, Multiply, Maximum };

  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  float rollingFriction = 0.0f;
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from the other collider towards the receiver
};

// What a receiver learns about the other side of a contact.
struct Collision {
  GameObject* gameObject = nullptr;  // the other collider's object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, null for a static collider
  glm::vec3 relativeVelocity{0.0f};  // other's velocity minus the receiver's, before the step
  std::vector<ContactPoint> contacts;
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
};

// A shape in the physics world. It belongs to the nearest enabled Rigidbody on its object or an
// ancestor (several colliders of one body form a compound, placed as their objects sit relative to
// the body); without one it is static. A static collider follows its transform when game code moves
// it (a teleport: it does not throw what it touches). The shape fields are read when the collider
// enters the world (at the first step or query after it is enabled); after that change them through
// the setters, or call Refresh(). The transform's lossyScale scales the shape and is followed when it
// changes. A part of a body keeps its place on the body until Refresh() if its object is moved
// relative to the body's object.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // A trigger reports overlaps and pushes nothing; switchable at any time.
  void SetTrigger(bool trigger);

  // Read at every new contact, so a change applies to the next contacts.
  PhysicsMaterial material;
  void SetMaterial(const PhysicsMaterial& value) { material = value; }

  glm::vec3 center{0.0f};  // shape offset in the object's local space
  void SetCenter(const glm::vec3& value);

  // The body this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;

  // Rebuilds the shape from the current fields, scale and placement relative to its body.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the object's local frame (centre excluded), sized for the given world scale.
  // Null when the fields describe nothing usable.
  virtual std::unique_ptr<physics_detail::ShapeData> BuildShape(const glm::vec3& scale) const = 0;
  virtual bool isMesh() const { return false; }

 private:
  friend struct physics_detail::WorldImpl;
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  physics_detail::WorldImpl* world_ = nullptr;  // set while the collider is in a world
  std::unique_ptr<physics_detail::ColliderState> state_;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the largest scale component
  void SetRadius(float value);

 protected:
  std::unique_ptr<physics_detail::ShapeData> BuildShape(const glm::vec3& scale) const override;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  void SetSize(const glm::vec3& value);

 protected:
  std::unique_ptr<physics_detail::ShapeData> BuildShape(const glm::vec3& scale) const override;
};

// Axis along the object's local y.
class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the larger of the x and z scale
  float height = 1.0f;
  void SetRadius(float value);
  void SetHeight(float value);

 protected:
  std::unique_ptr<physics_detail::ShapeData> BuildShape(const glm::vec3& scale) const override;
};

// A triangle mesh (three indices per triangle) for static and kinematic use; on a dynamic body it
// is left out of the body's shape with a logged error. The data is copied when the shape is built.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
  void SetMesh(std::vector<glm::vec3> newVertices, std::vector<std::uint32_t> newIndices);

 protected:
  std::unique_ptr<physics_detail::ShapeData> BuildShape(const glm::vec3& scale) const override;
  bool isMesh() const override { return true; }
};

// A simulated body. Its object's transform is written after every step; game code that sets the
// transform between steps teleports the body (velocity is kept). The public fields may be changed
// at any time and apply at the next step. Without colliders the body still moves but touches nothing.
class Rigidbody : public Component {
 public:
  enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
  enum class CollisionDetectionMode { Discrete, Continuous };

  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  bool useGravity = true;
  // Moved only by game code: through the transform (a teleport) or MovePosition/MoveRotation (a
  // motion that carries what it touches). Never moved by contacts or gravity.
  bool isKinematic = false;
  float drag = 0.0f;          // linear: speed decays as dv/dt = -drag * v
  float angularDrag = 0.05f;  // the same for the spin

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& value);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& value);

  // Force and Acceleration act during the next step; Impulse and VelocityChange act at once.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  glm::vec3 position() const;
  glm::quat rotation() const;
  // Where a kinematic body goes during the next step; a dynamic body is placed there.
  void MovePosition(const glm::vec3& target);
  void MoveRotation(const glm::quat& target);

  // Continuous sweeps a fast body's motion each step so it cannot pass through thin colliders.
  // It needs a single convex collider on the body's own object with no centre offset (a ball).
  CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  friend class PhysicsWorld;
  CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
  glm::vec3 pendingVelocity_{0.0f};  // set before the body is in a world
  glm::vec3 pendingAngularVelocity_{0.0f};
  physics_detail::WorldImpl* world_ = nullptr;
  std::unique_ptr<physics_detail::BodyState> state_;
};

// The physics of one engine: owns the simulation, steps it once per fixed step, writes poses back
// and delivers contact and trigger notifications after each step.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // applied at the next step
  void SetGravity(const glm::vec3& value) { gravity = value; }

  // One step of exactly dt seconds.
  void Step(float dt);

  // The closest collider along the ray within maxDistance.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
               bool hitTriggers = true);

  // Objects in the simulation: bodies, static colliders and triggers (pending ones included).
  std::size_t bodyCount();

 private:
  friend class Collider;
  friend class Rigidbody;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

// Game code's view of the running engine's physics.
class Physics {
 public:
  // The world of the running engine, made on first use and stepped by the engine's fixed steps.
  static PhysicsWorld& world();
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
                      bool hitTriggers = true) {
    return world().Raycast(origin, direction, maxDistance, out, hitTriggers);
  }
};

}  // namespace engine
