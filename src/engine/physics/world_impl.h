#pragma once

// The physics world's insides, shared by the files that make it up: the Bullet world and its
// stepping (world.cpp), membership and placement of colliders and bodies (membership.cpp), contacts
// and their delivery (contacts.cpp), queries (queries.cpp), the colliders' shapes (colliders.cpp)
// and the body facade (body.cpp). Only those files include it; game code sees physics.h alone.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "engine/object.h"
#include "engine/physics.h"
#include "engine/transform.h"

namespace engine {
namespace physics_detail {

// Broadphase groups. Masks follow who may notice whom: solid contacts need a dynamic body on one side;
// triggers report against anything that moves, and against static colliders when they move themselves.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;  // rays query as this group
constexpr int kStaticGroup = 1 << 1;
constexpr int kKinematicGroup = 1 << 2;
constexpr int kStaticTriggerGroup = 1 << 6;
constexpr int kBodyTriggerGroup = 1 << 7;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
constexpr int kKinematicMask = kDynamicGroup | kStaticTriggerGroup | kBodyTriggerGroup;
constexpr int kStaticMask = kDynamicGroup | kBodyTriggerGroup;
constexpr int kStaticTriggerMask = kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
constexpr int kBodyTriggerMask = btBroadphaseProxy::AllFilter;

// A contact point whose index fields carry the slots of the two colliders that made it.
constexpr int kResolvedPart = -0x5a5a;

// A solid pair starts touching within kEnterDistance and stays touching up to kStayDistance, so
// a body resting or rolling on a surface does not flicker in and out of contact.
constexpr float kEnterDistance = 0.002f;
constexpr float kStayDistance = 0.01f;
constexpr float kTriggerDistance = 0.0f;  // triggers report actual overlap

// Bodies slower than this (m/s, rad/s) for two seconds fall asleep; a slowly rolling ball must not.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.2f;

// Continuous detection: a body sweeps its motion once a step moves it further than this share of
// its inner radius, with a probe sphere this share of that radius. The probe stops the body at the
// moment of impact slightly inside the surface, so the next step's contact bounces it.
constexpr float kCcdThresholdShare = 0.5f;
constexpr float kCcdProbeShare = 0.5f;
constexpr float kContinuousStartSlop = 1e-4f;  // metres

// Thin walls need small margins; the margin is also the rounding of box and cylinder edges.
constexpr float kMaxShapeMargin = 0.01f;
constexpr float kMinExtent = 1e-4f;
constexpr float kMinMass = 1e-6f;
constexpr float kMaxRayLength = 1e6f;

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

inline bool operator==(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// World placement of a transform, walking up the parents once.
inline Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
    p.rotation = a->localRotation() * p.rotation;
    p.scale = a->localScale() * p.scale;
  }
  return p;
}

// The scale part of WorldPose, multiplied in the same order so that the two compare equal.
inline glm::vec3 WorldScale(const Transform& t) {
  glm::vec3 scale = t.localScale();
  for (const Transform* a = t.parent(); a; a = a->parent()) scale = a->localScale() * scale;
  return scale;
}

inline btTransform MakeTransform(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// Where a collider's shape sits in the world: its object's pose moved by the scaled centre.
inline btTransform ShapeWorldTransform(const Pose& pose, const glm::vec3& center) {
  return MakeTransform(pose.position + pose.rotation * (center * pose.scale), pose.rotation);
}

// The same, relative to a body's frame.
inline btTransform ShapeLocalTransform(const Pose& body, const Pose& pose, const glm::vec3& center) {
  glm::quat inverse = glm::inverse(body.rotation);
  glm::vec3 world = pose.position + pose.rotation * (center * pose.scale);
  return MakeTransform(inverse * (world - body.position), inverse * pose.rotation);
}

inline float CombineValues(float a, float b, PhysicsMaterial::Combine mode) {
  switch (mode) {
    case PhysicsMaterial::Combine::Minimum:
      return std::min(a, b);
    case PhysicsMaterial::Combine::Multiply:
      return a * b;
    case PhysicsMaterial::Combine::Maximum:
      return std::max(a, b);
    case PhysicsMaterial::Combine::Average:
    default:
      return 0.5f * (a + b);
  }
}

inline float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// What takes long to build for a triangle mesh and never changes afterwards: the triangles, their
// bounding volume tree and the internal-edge table. Shapes of the same triangles share one.
struct MeshParts {
  std::vector<float> corners;  // the kept triangles' scaled corners, nine floats each: the cache key
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btOptimizedBvh> bvh;
  btTriangleInfoMap triangleInfo;
};

// A built shape and whatever it needs kept alive. Members go in reverse order: the shape first.
struct ShapeData {
  std::shared_ptr<MeshParts> meshParts;
  std::unique_ptr<btCollisionShape> shape;
  float innerRadius = 0.0f;  // of the largest sphere about the origin inside a convex shape
};

enum class Placement { None, Static, StaticTrigger, BodyTrigger, Member };

struct ColliderState {
  std::uint32_t slot = 0;
  std::unique_ptr<ShapeData> shape;
  glm::vec3 builtScale{0.0f};
  bool shapeStale = true;
  bool dirty = false;
  bool builtTrigger = false;
  Placement placement = Placement::None;
  Rigidbody* owner = nullptr;                  // for Member and BodyTrigger
  std::unique_ptr<btCollisionObject> object;   // for Static, StaticTrigger and BodyTrigger
  std::size_t standaloneIndex = static_cast<std::size_t>(-1);
  bool moved = false;                          // a static one game code has moved
  Pose pose;                                   // last pose applied to a static one
  std::uint64_t poseVersion = 0;               // its transform's world version when last compared
  btTransform offset = btTransform::getIdentity();  // a body trigger's placement in its body's frame
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape
  std::vector<Collider*> members;
  std::vector<Collider*> triggers;
  std::size_t index = 0;
  bool inWorld = false;
  bool dirty = false;
  bool kinematic = false;
  float mass = 0.0f;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  bool useGravity = true;
  float convexRadius = 0.0f;  // 0 when the shape cannot be swept
  bool ccdWarned = false;
  glm::vec3 writtenPosition{0.0f};  // local placement the last write-back left
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Pose kinematicPose;
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  bool moved = false;
  glm::vec3 movePosition{0.0f};
  glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 stepVelocity{0.0f};  // before the current step, for contact reports
};

// Steps exactly once per call; the engine owns the fixed-step clock.
class SteppingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void StepOnce(btScalar dt) {
    saveKinematicState(dt);
    applyGravity();
    internalSingleStepSimulation(dt);
    clearForces();
  }

 protected:
  // Only bodies move kinematically; the base walks every object, statics included.
  void saveKinematicState(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
    }
  }
  // Speculative contacts would stop a fast body short of the surface and drop its bounce; the
  // sweep in integrateTransforms stops it at the impact instead and the contact of the next step
  // bounces it with the materials' restitution.
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

  // Moves the bodies; one whose step is longer than its threshold is swept and stopped where it
  // would first hit a surface.
  void integrateTransforms(btScalar dt) override;
};

// Bullet's default pools hold 4096 contact manifolds and pair algorithms (about 4 MB) before it
// allocates more one by one; a table has a few dozen pairs, so small pools hold them all.
inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct WorldImpl {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  static bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                             const btCollisionObjectWrapper* w1, int partId1, int index1);

  // membership
  void JoinCollider(Collider& c);
  void LeaveCollider(Collider& c);
  void JoinBody(Rigidbody& rb);
  void LeaveBody(Rigidbody& rb);
  void MarkColliderDirty(Collider& c, bool shapeStale);
  void MarkBodyDirty(Rigidbody& rb);
  void Flush();
  void Place(Collider& c);
  void Unplace(Collider& c);
  void RebuildBody(Rigidbody& rb);
  void RemoveBodyFromWorld(BodyState& bs);
  void AddStandalone(Collider& c);
  void RemoveStandalone(Collider& c);
  Rigidbody* FindAttachment(const Collider& c) const;
  void PurgePairs(std::uint32_t slot);

  // body properties
  void ApplyBodyProperties(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb);
  void ApplyGravity(Rigidbody& rb);
  void ApplyContinuous(Rigidbody& rb);
  void Teleport(BodyState& bs, const Pose& pose);

  // stepping
  void Step(float dt);
  void SyncStatics();
  void SyncBodiesBeforeStep();
  void WriteBack();
  void CollectEvents();
  void DeliverEvents();
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
               bool hitTriggers);

  Collider* SlotCollider(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() ? slots[static_cast<std::size_t>(slot)]
                                                                      : nullptr;
  }
  glm::vec3 StepVelocity(const Collider& c) const;

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration{SmallPools()};
  // A ball against a box is a sphere against a box: Bullet's closed-form routine for that pair
  // gives the contact at once where the general convex one iterates toward it.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SteppingWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<Collider*> slots;  // by slot; null when free
  std::vector<std::uint32_t> freeSlots;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> standalone;  // static colliders and static triggers, checked for moves
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  glm::vec3 appliedGravity{0.0f, -9.81f, 0.0f};
  bool aabbsStale = false;

  // Touching pairs, keyed by the two slots (lower in the high half).
  struct Touch {
    std::uint64_t key;
    float distance;
    bool trigger;
    bool lowIsBody0;
    const btPersistentManifold* manifold;
    int point;
  };
  struct Pair {
    std::uint64_t key;
    bool trigger;
  };
  enum class EventType { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  struct Event {
    EventType type;
    Ref<Collider> low, high;
    glm::vec3 lowVelocity, highVelocity;
    std::size_t firstContact, contactCount;  // normals face the low collider
  };
  std::vector<Touch> touches;
  std::vector<Pair> previous, current;
  std::vector<Event> events;
  std::vector<ContactPoint> eventContacts;
  std::vector<Ref<Component>> receivers;
  Collision scratch;
  bool delivering = false;
};

}  // namespace physics_detail
}  // namespace engine
