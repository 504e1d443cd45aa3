/*
 * Couples the engine's colliders and rigid bodies to a Bullet world and reports their contacts
 * back to components. Enabling a component joins it to WorldImpl, which records it and marks it
 * dirty; Flush later places the dirty colliders and then rebuilds the bodies, before a step, a
 * raycast or a body count. A step passes game-side changes to Bullet, advances once, writes poses
 * back to the transforms, then compares the touching pairs with those of the last step to make
 * enter and exit events. Colliders are known by slot number in contact points and pair keys. A
 * component's state_ exists only while it is joined; velocities set outside that time wait in
 * pending fields.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace physics_detail {

namespace {

// Broadphase groups. Masks follow who may notice whom: solid contacts need a dynamic body on one side;
// triggers report against anything that moves, and against static colliders when they move themselves.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;  // rays query as this group
// Each group is one bit, and Bullet pairs two objects only when each one's mask holds the other's
// group. Static against static therefore fails, because kStaticMask lacks kStaticGroup.
constexpr int kStaticGroup = 1 << 1;
constexpr int kKinematicGroup = 1 << 2;
constexpr int kStaticTriggerGroup = 1 << 6;
constexpr int kBodyTriggerGroup = 1 << 7;
constexpr int kDynamicMask = btBroadphaseProxy::AllFilter;
// Statics and other kinematic bodies are left out, since neither pair has a dynamic side; both
// trigger groups stay in, so a kinematic body still sets triggers off.
constexpr int kKinematicMask = kDynamicGroup | kStaticTriggerGroup | kBodyTriggerGroup;
constexpr int kStaticMask = kDynamicGroup | kBodyTriggerGroup;
constexpr int kStaticTriggerMask = kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
constexpr int kBodyTriggerMask = btBroadphaseProxy::AllFilter;

// A contact point whose index fields carry the slots of the two colliders that made it.
constexpr int kResolvedPart = -0x5a5a;

// A solid pair starts touching within kEnterDistance and stays touching up to kStayDistance, so
// a body resting or rolling on a surface does not flicker in and out of contact.
constexpr float kEnterDistance = 0.002f;
// Example: a new pair at 1 mm starts touching. At 5 mm it goes on touching if it already was, but
// would not start. At 12 mm it ends.
constexpr float kStayDistance = 0.01f;
constexpr float kTriggerDistance = 0.0f;  // triggers report actual overlap

// Bodies slower than this (m/s, rad/s) for two seconds fall asleep; a slowly rolling ball must not.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.2f;

// Continuous detection: a body sweeps its motion once a step moves it further than this share of
// its inner radius, with a probe sphere this share of that radius. The probe stops the body at the
// moment of impact slightly inside the surface, so the next step's contact bounces it.
constexpr float kCcdThresholdShare = 0.5f;
// For an inner radius of 0.03 m, sweeps begin above 0.015 m of motion per step and use a 0.015 m
// probe. The probe touches when the body's centre is 0.015 m from the surface, so the body
// overlaps it by 0.015 m.
constexpr float kCcdProbeShare = 0.5f;
// Serves both as the shortest distance to a hit that counts and as the least motion into a
// surface, along its normal, that can stop the body.
constexpr float kContinuousStartSlop = 1e-4f;  // metres

// Thin walls need small margins; the margin is also the rounding of box and cylinder edges.
constexpr float kMaxShapeMargin = 0.01f;
// A shape whose radius or smallest half extent is below this is not built, and its collider then
// stays unplaced.
constexpr float kMinExtent = 1e-4f;
// Floor for the mass handed to Bullet: zero would mean a body that cannot be moved, and AddForce
// divides by the mass.
constexpr float kMinMass = 1e-6f;
// Caps an infinite or huge maxDistance, so that the ray's end point stays finite.
constexpr float kMaxRayLength = 1e6f;

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
// Bullet's constructor takes w last and glm's takes it first, so the argument order differs
// between the two directions.
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// Exact on purpose, without a tolerance: the change checks rely on an untouched transform giving
// equal numbers each time its placement is worked out.
bool operator==(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// World placement of a transform, walking up the parents once.
Pose WorldPose(const Transform& t) {
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    // A parent scales first, then rotates, then offsets. Example: a child at (0.5, 0, 0) under an
    // unrotated parent at (1, 0, 0) with scale 2 ends up at 1 + 2 * 0.5 = 2 on x.
    p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
    p.rotation = a->localRotation() * p.rotation;
    // Scales multiply axis by axis, so a rotated child under an unevenly scaled parent gets no
    // shear in this result.
    p.scale = a->localScale() * p.scale;
  }
  return p;
}

// The scale part of WorldPose, multiplied in the same order so that the two compare equal.
glm::vec3 WorldScale(const Transform& t) {
  // Step compares the result with builtScale, which came from WorldPose. Another order of
  // multiplication could differ in the last bits and have shapes rebuilt at each step.
  glm::vec3 scale = t.localScale();
  for (const Transform* a = t.parent(); a; a = a->parent()) scale = a->localScale() * scale;
  return scale;
}

btTransform MakeTransform(const glm::vec3& position, const glm::quat& rotation) {
  // Normalised because long products of rotations can drift away from unit length.
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// Where a collider's shape sits in the world: its object's pose moved by the scaled centre.
btTransform ShapeWorldTransform(const Pose& pose, const glm::vec3& center) {
  // The centre is in the object's own units, so it is scaled before it is rotated. Centre (0, 1,
  // 0) with scale 2 and a quarter turn about z lies at (-2, 0, 0) from the object.
  return MakeTransform(pose.position + pose.rotation * (center * pose.scale), pose.rotation);
}

// The same, relative to a body's frame.
btTransform ShapeLocalTransform(const Pose& body, const Pose& pose, const glm::vec3& center) {
  // The body's scale is not divided out: shapes are built at world scale, and the frame Bullet
  // moves them in has no scale.
  glm::quat inverse = glm::inverse(body.rotation);
  glm::vec3 world = pose.position + pose.rotation * (center * pose.scale);
  return MakeTransform(inverse * (world - body.position), inverse * pose.rotation);
}

// For 0.2 and 0.6 the results are 0.2 for Minimum, 0.12 for Multiply, 0.6 for Maximum and 0.4 for
// Average. A value outside the enum averages too.
float CombineValues(float a, float b, PhysicsMaterial::Combine mode) {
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

float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

// What takes long to build for a triangle mesh and never changes afterwards: the triangles, their
// bounding volume tree and the internal-edge table. Shapes of the same triangles share one.
struct MeshParts {
  std::vector<float> corners;  // the kept triangles' scaled corners, nine floats each: the cache key
  // Shapes made by MeshCollider::BuildShape point at the mesh, the tree and the edge table without
  // owning them; the shared pointer in ShapeData keeps all three alive.
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btOptimizedBvh> bvh;
  btTriangleInfoMap triangleInfo;
};

// A built shape and whatever it needs kept alive. Members go in reverse order: the shape first.
struct ShapeData {
  std::shared_ptr<MeshParts> meshParts;
  std::unique_ptr<btCollisionShape> shape;
  // Becomes the sweep's threshold and probe size in ApplyContinuous. It stays zero for a triangle
  // mesh, which is not swept.
  float innerRadius = 0.0f;  // of the largest sphere about the origin inside a convex shape
};

namespace {

// The mesh parts used last stay here after their shapes are gone, so a scene that is built again
// (every new game builds the table again) reuses its meshes instead of rebuilding them.
class MeshPartsCache {
 public:
  // Compares whole corner lists, so a hit means the same triangles in the same order at the same
  // scale. The hit moves to the front, which puts it last in line for removal.
  std::shared_ptr<MeshParts> Find(const std::vector<float>& corners) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
      if ((*it)->corners != corners) continue;
      // Copied out before the erase, which destroys or overwrites the element the iterator refers
      // to.
      std::shared_ptr<MeshParts> found = *it;
      recent_.erase(it);
      recent_.insert(recent_.begin(), found);
      return found;
    }
    return nullptr;
  }
  void Add(std::shared_ptr<MeshParts> parts) {
    recent_.insert(recent_.begin(), std::move(parts));
    // This drops only the cache's share. Parts still used by a shape live on through its
    // ShapeData.
    if (recent_.size() > kKept) recent_.pop_back();
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::vector<std::shared_ptr<MeshParts>> recent_;  // most recently used first
};

MeshPartsCache& MeshCache() {
  // Created on first use and shared by the whole process, so parts outlive the world and the scene
  // that first built them.
  static MeshPartsCache cache;
  return cache;
}

}  // namespace

// How a collider takes part in the world. Static and the two trigger kinds own a Bullet object,
// Member lends its shape to a body, and None means not placed, for want of a shape or until the
// next Flush.
enum class Placement { None, Static, StaticTrigger, BodyTrigger, Member };

// What the world holds for one joined collider. JoinCollider makes it and LeaveCollider drops it,
// so a null state_ means not joined.
struct ColliderState {
  // Index into WorldImpl::slots. The number is handed out again after this collider leaves.
  std::uint32_t slot = 0;
  std::unique_ptr<ShapeData> shape;
  // World scale baked into the shape; another scale needs another shape.
  glm::vec3 builtScale{0.0f};
  bool shapeStale = true;
  bool dirty = false;
  // The trigger flag as of the last Place. Contact reports use it, since isTrigger_ may have
  // changed without the object having been placed anew.
  bool builtTrigger = false;
  Placement placement = Placement::None;
  Rigidbody* owner = nullptr;                  // for Member and BodyTrigger
  std::unique_ptr<btCollisionObject> object;   // for Static, StaticTrigger and BodyTrigger
  // Position in WorldImpl::standalone, kept for removal without a search; the largest value means
  // not listed.
  std::size_t standaloneIndex = static_cast<std::size_t>(-1);
  bool moved = false;                          // a static one game code has moved
  Pose pose;                                   // last pose applied to a static one
  btTransform offset = btTransform::getIdentity();  // a body trigger's placement in its body's frame
};

// What the world holds for one joined Rigidbody. Mass, drag, gravity use and the kinematic flag
// are copies of what Bullet was last given; the step compares them with the component's fields to
// notice changes.
struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape
  // Also holds mesh colliders that RebuildBody leaves out of a moving body's shape, so they can
  // return when the body turns kinematic.
  std::vector<Collider*> members;
  std::vector<Collider*> triggers;
  // Position in WorldImpl::bodies, kept up to date by LeaveBody when it moves the last entry.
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
  // The world pose last applied or written for a kinematic body. A transform that differs from it
  // has been moved from outside, directly or through a parent.
  Pose kinematicPose;
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  // Set once a requested move has been applied to a kinematic body, so that WriteBack copies its
  // pose to the transform after this step.
  bool moved = false;
  glm::vec3 movePosition{0.0f};
  glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 stepVelocity{0.0f};  // before the current step, for contact reports
};

namespace {

// The sweep of a fast body over one step: the closest surface it would run into.
class ContinuousSweep : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  ContinuousSweep(btCollisionObject* self, const btVector3& from, const btVector3& to, btDispatcher* dispatcher)
      : ClosestConvexResultCallback(from, to), self_(self), dispatcher_(dispatcher) {}

  // Adds two dispatcher checks to the group and mask test: the pair may collide, and it would push
  // back. Triggers fail the second one and do not stop a fast body.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == self_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    return dispatcher_->needsCollision(self_, other) && dispatcher_->needsResponse(self_, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Returning before the base call leaves the closest hit fraction as it was, so this hit is
    // ignored and another surface can still be found.
    if (result.m_hitCollisionObject == self_ || !result.m_hitCollisionObject->hasContactResponse()) return 1.0f;
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    // A probe that overlaps at the start means the body already sinks into that surface: this
    // step's contacts push it out. Stopping it here would hold it in place for good, and in a
    // corner its speed would keep growing while it cannot move.
    if (result.m_hitFraction * motion.length() < kContinuousStartSlop) return 1.0f;
    // The normal faces the sweeping body, so motion into the surface gives a negative dot product.
    // Moving 0.05 m straight in gives -0.05 and counts; sliding along gives about 0 and is
    // ignored.
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(motion) > -kContinuousStartSlop) return 1.0f;  // moving along or away
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  btCollisionObject* self_;
  btDispatcher* dispatcher_;
};

// Steps exactly once per call; the engine owns the fixed-step clock.
class SteppingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Does one substep of Bullet's stepSimulation without its time accumulator. Kinematic velocities
  // come first, since the solver needs them, and gravity goes in as a force. Forces are cleared
  // last, so what AddForce gathered acts for one step.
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
      // Derives velocity from the change between the interpolation pose and the current pose, then
      // makes the two equal. A kinematic body that is not moved again has zero velocity in the
      // next step.
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
    }
  }
  // Speculative contacts would stop a fast body short of the surface and drop its bounce; the
  // sweep in integrateTransforms stops it at the impact instead and the contact of the next step
  // bounces it with the materials' restitution.
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

  // Moves the bodies; one whose step is longer than its threshold is swept and stopped where it
  // would first hit a surface.
  void integrateTransforms(btScalar dt) override {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1.0f);
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      body->predictIntegratedTransform(dt, predicted);
      const btTransform& now = body->getWorldTransform();
      const btScalar squareMotion = (predicted.getOrigin() - now.getOrigin()).length2();
      // Both sides are squares. With a threshold of 0.015 m, a body at 5 m/s in a 0.02 s step
      // moves 0.1 m and is swept, as 0.000225 is less than 0.01. A threshold of zero turns the
      // sweep off, and a compound is not convex.
      if (body->getCcdSquareMotionThreshold() > 0.0f && body->getCcdSquareMotionThreshold() < squareMotion &&
          body->getCollisionShape()->isConvex()) {
        ContinuousSweep sweep(body, now.getOrigin(), predicted.getOrigin(), getDispatcher());
        // The callback starts out with default filters; the body's own make the sweep meet what
        // the body itself may touch.
        sweep.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
        sweep.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
        btSphereShape probe(body->getCcdSweptSphereRadius());
        btTransform target = predicted;
        // The probe is a sphere, so turning it would change nothing. Equal rotations keep the
        // sweep a plain translation.
        target.setBasis(now.getBasis());
        convexSweepTest(&probe, now, target, sweep);
        if (sweep.hasHit() && sweep.m_closestHitFraction < 1.0f) {
          // Integrates afresh over the shortened time, so position and rotation stop at the same
          // moment. A hit at 0.25 of a 0.02 s step moves the body by 0.005 s of motion; the rest
          // of the step is dropped and the velocity is kept.
          body->predictIntegratedTransform(dt * sweep.m_closestHitFraction, predicted);
          body->proceedToTransform(predicted);
          continue;
        }
      }
      body->proceedToTransform(predicted);
    }
  }
};

// Walks from the tested shape outwards. A compound's child carries its collider in the shape's
// user pointer; a mesh triangle is a temporary shape without one, so the mesh around it answers.
// The object's own pointer comes last.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
  for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
  }
  return static_cast<Collider*>(wrapper->getCollisionObject()->getUserPointer());
}

}  // namespace

// The lists hold raw pointers to joined components, so a component must leave before it dies; the
// destructors of Collider and Rigidbody see to that.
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
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Holds pointers to the four members above, so it must be declared after them: it is then built
  // last and destroyed first.
  SteppingWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<Collider*> slots;  // by slot; null when free
  std::vector<std::uint32_t> freeSlots;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> standalone;  // static colliders and static triggers, checked for moves
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  glm::vec3 appliedGravity{0.0f, -9.81f, 0.0f};
  // Set when bodies have moved without their bounds being refreshed. Raycast refreshes them once
  // and clears it, so several rays between two steps share the cost.
  bool aabbsStale = false;

  // Touching pairs, keyed by the two slots (lower in the high half).
  struct Touch {
    // Slots 3 and 7 give 3 in the high half and 7 in the low half, whichever of the two Bullet
    // lists first.
    std::uint64_t key;
    float distance;
    bool trigger;
    bool lowIsBody0;
    // Points into Bullet's own storage, which a later step may change or free, so it is read only
    // inside CollectEvents.
    const btPersistentManifold* manifold;
    int point;
  };
  // The trigger flag is part of a pair's identity. A collider that becomes a trigger while
  // touching ends its collision and starts a trigger overlap.
  struct Pair {
    std::uint64_t key;
    bool trigger;
  };
  enum class EventType { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  // Holds weak links, because an earlier handler may destroy either collider before this event is
  // delivered. The velocities are copies for the same reason.
  struct Event {
    EventType type;
    Ref<Collider> low, high;
    glm::vec3 lowVelocity, highVelocity;
    // A range in eventContacts, kept as numbers because that vector may move its storage as it
    // grows. Exits and trigger events have an empty range.
    std::size_t firstContact, contactCount;  // normals face the low collider
  };
  std::vector<Touch> touches;
  std::vector<Pair> previous, current;
  std::vector<Event> events;
  std::vector<ContactPoint> eventContacts;
  // A copy of the receiving object's component list, so that a handler can add or remove
  // components while the delivery loop runs.
  std::vector<Ref<Component>> receivers;
  Collision scratch;
  // While this is set, Step returns at once, so a handler cannot start a step inside the running
  // one.
  bool delivering = false;
};


// ---- contact materials ----

bool WorldImpl::OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                               const btCollisionObjectWrapper* w1, int partId1, int index1) {
  // Smooth the normals at the shared edges of a mesh so a ball rolls across them without a bump.
  // A mesh is always the second object of its pair.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    // Works from the edge table that BuildShape attached to the mesh shape, and may turn this
    // contact's normal.
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  }
  Collider* c0 = ColliderOfWrapper(w0);
  Collider* c1 = ColliderOfWrapper(w1);
  if (c0 && c1) {
    const PhysicsMaterial& m0 = c0->material;
    const PhysicsMaterial& m1 = c1->material;
    // The two materials may ask for different modes. The enumerator with the greater value wins,
    // so the result does not depend on which collider comes first.
    const auto friction = std::max(m0.frictionCombine, m1.frictionCombine);
    const auto bounce = std::max(m0.bounceCombine, m1.bounceCombine);
    cp.m_combinedFriction = std::max(0.0f, CombineValues(m0.dynamicFriction, m1.dynamicFriction, friction));
    cp.m_combinedRollingFriction =
        std::max(0.0f, CombineValues(m0.rollingFriction, m1.rollingFriction, friction));
    cp.m_combinedSpinningFriction = cp.m_combinedRollingFriction;
    // A restitution above 1 would add energy at each bounce.
    cp.m_combinedRestitution = std::clamp(CombineValues(m0.bounciness, m1.bounciness, bounce), 0.0f, 1.0f);
  }
  // The contact report needs the exact colliders (a compound has several); the part and index
  // fields only describe triangles and compound children, which nothing reads after this point.
  cp.m_partId0 = kResolvedPart;
  cp.m_partId1 = kResolvedPart;
  // With -1, SlotCollider finds nothing and CollectEvents skips the point.
  cp.m_index0 = c0 && c0->state_ ? static_cast<int>(c0->state_->slot) : -1;
  cp.m_index1 = c1 && c1->state_ ? static_cast<int>(c1->state_->slot) : -1;
  return true;
}

// ---- world ----

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  // This callback is one global for the process. Bullet calls it for pairs in which an object has
  // CF_CUSTOM_MATERIAL_CALLBACK, a flag set on the bodies, static colliders and triggers made
  // here.
  gContactAddedCallback = &WorldImpl::OnContactAdded;
  appliedGravity = owner.gravity;
  world.setGravity(ToBt(appliedGravity));
  // Static objects keep their bounds; moved ones are refreshed one by one.
  world.setForceUpdateAllAabbs(false);
}

WorldImpl::~WorldImpl() {
  while (!bodies.empty()) LeaveBody(*bodies.back());
  // With the bodies gone, no collider has an owner, so leaving touches no body. Each component
  // ends with a null world_, and its own destructor then has nothing left to do.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i]) LeaveCollider(*slots[i]);
  }
}

// ---- membership ----

void WorldImpl::JoinCollider(Collider& c) {
  // Joining again changes nothing. No Bullet object is made here: the collider gets a slot and
  // waits for the next Flush.
  if (c.world_) return;
  c.world_ = this;
  c.state_ = std::make_unique<ColliderState>();
  std::uint32_t slot;
  if (!freeSlots.empty()) {
    // A reused number cannot be mistaken for its former owner in previous, because LeaveCollider
    // has purged those pairs.
    slot = freeSlots.back();
    freeSlots.pop_back();
    slots[slot] = &c;
  } else {
    slot = static_cast<std::uint32_t>(slots.size());
    slots.push_back(&c);
  }
  c.state_->slot = slot;
  MarkColliderDirty(c, true);
}

void WorldImpl::LeaveCollider(Collider& c) {
  if (c.world_ != this || !c.state_) return;
  ColliderState& st = *c.state_;
  // Must come while state_ still exists: it takes the shape out of Bullet and out of the owning
  // body before the shape is freed with the state.
  Unplace(c);
  // Flush reads the state of each listed collider, so the entry may not outlast it.
  if (st.dirty) dirtyColliders.erase(std::remove(dirtyColliders.begin(), dirtyColliders.end(), &c), dirtyColliders.end());
  // A pair that loses a collider ends without an exit report.
  PurgePairs(st.slot);
  slots[st.slot] = nullptr;
  freeSlots.push_back(st.slot);
  c.state_.reset();
  c.world_ = nullptr;
}

void WorldImpl::JoinBody(Rigidbody& rb) {
  if (rb.world_) return;
  rb.world_ = this;
  rb.state_ = std::make_unique<BodyState>();
  BodyState& bs = *rb.state_;
  // A bare body with a placeholder mass and no shape. RebuildBody supplies both before the body
  // enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
  bs.body = std::make_unique<btRigidBody>(info);
  // Velocities set while the component was not joined, or kept by LeaveBody, carry over.
  bs.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
  bs.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
  bs.index = bodies.size();
  bodies.push_back(&rb);
  MarkBodyDirty(rb);
  // Colliders below may belong to this body now.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    // Only the owner may change, so the shape is not marked stale and Place can keep it.
    if (c->world_ == this) MarkColliderDirty(*c, false);
  }
}

void WorldImpl::LeaveBody(Rigidbody& rb) {
  if (rb.world_ != this || !rb.state_) return;
  BodyState& bs = *rb.state_;
  RemoveBodyFromWorld(bs);
  // Kept so that disabling and enabling the component again does not lose its motion.
  rb.pendingVelocity_ = ToGlm(bs.body->getLinearVelocity());
  rb.pendingAngularVelocity_ = ToGlm(bs.body->getAngularVelocity());
  // Members have no Bullet object of their own, so forgetting the owner is enough. The next Flush
  // attaches them to a body further up or makes them static.
  for (Collider* c : bs.members) {
    c->state_->owner = nullptr;
    c->state_->placement = Placement::None;
    MarkColliderDirty(*c, false);
  }
  for (Collider* c : bs.triggers) {
    ColliderState& st = *c->state_;
    if (st.object) {
      // The object is removed from the world before it is freed, since the world holds a plain
      // pointer to it.
      world.removeCollisionObject(st.object.get());
      st.object.reset();
    }
    st.owner = nullptr;
    st.placement = Placement::None;
    MarkColliderDirty(*c, false);
  }
  if (bs.dirty) dirtyBodies.erase(std::remove(dirtyBodies.begin(), dirtyBodies.end(), &rb), dirtyBodies.end());
  // The last body fills the gap. With A, B, C, removing A leaves C, B and gives C index 0. If rb
  // is itself the last, the two writes change nothing and pop_back removes it.
  Rigidbody* last = bodies.back();
  bodies[bs.index] = last;
  last->state_->index = bs.index;
  bodies.pop_back();
  rb.state_.reset();
  rb.world_ = nullptr;
}

void WorldImpl::MarkColliderDirty(Collider& c, bool shapeStale) {
  ColliderState& st = *c.state_;
  // Only raised here and lowered in Place, so a later call for a mere placement change does not
  // cancel a rebuild already asked for.
  st.shapeStale = st.shapeStale || shapeStale;
  if (!st.dirty) {
    st.dirty = true;
    dirtyColliders.push_back(&c);
  }
}

void WorldImpl::MarkBodyDirty(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  if (!bs.dirty) {
    bs.dirty = true;
    dirtyBodies.push_back(&rb);
  }
}

void WorldImpl::Flush() {
  // However often something changed since the last call, it is listed once and rebuilt once.
  if (dirtyColliders.empty() && dirtyBodies.empty()) return;
  // Placing colliders marks their bodies; rebuilding bodies marks nothing.
  for (std::size_t i = 0; i < dirtyColliders.size(); ++i) {
    Collider* c = dirtyColliders[i];
    c->state_->dirty = false;
    Place(*c);
  }
  dirtyColliders.clear();
  for (std::size_t i = 0; i < dirtyBodies.size(); ++i) {
    Rigidbody* rb = dirtyBodies[i];
    rb->state_->dirty = false;
    RebuildBody(*rb);
  }
  dirtyBodies.clear();
}

// The nearest joined body wins, starting at the collider's own object, so a nested body takes the
// colliders below it. Disabled bodies are not joined and are passed over.
Rigidbody* WorldImpl::FindAttachment(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb && rb->world_ == this) return rb;
    }
  }
  return nullptr;
}

void WorldImpl::AddStandalone(Collider& c) {
  c.state_->standaloneIndex = standalone.size();
  standalone.push_back(&c);
}

void WorldImpl::RemoveStandalone(Collider& c) {
  ColliderState& st = *c.state_;
  Collider* last = standalone.back();
  standalone[st.standaloneIndex] = last;
  last->state_->standaloneIndex = st.standaloneIndex;
  standalone.pop_back();
  // Cleared last, because the entry moved into the gap may be this very collider.
  st.standaloneIndex = static_cast<std::size_t>(-1);
}

void WorldImpl::RemoveBodyFromWorld(BodyState& bs) {
  if (!bs.inWorld) return;
  world.removeRigidBody(bs.body.get());
  bs.inWorld = false;
}

// Undoes Place from whatever state the collider is in, including none. The built shape stays in
// the state for reuse.
void WorldImpl::Unplace(Collider& c) {
  ColliderState& st = *c.state_;
  if (st.object) {
    world.removeCollisionObject(st.object.get());
    st.object.reset();
  }
  if (st.standaloneIndex != static_cast<std::size_t>(-1)) RemoveStandalone(c);
  if (st.owner) {
    BodyState& bs = *st.owner->state_;
    if (st.placement == Placement::Member) {
      bs.members.erase(std::remove(bs.members.begin(), bs.members.end(), &c), bs.members.end());
      // The body's shape still points at this collider's shape: out of the world until rebuilt.
      RemoveBodyFromWorld(bs);
      MarkBodyDirty(*st.owner);
    } else {
      bs.triggers.erase(std::remove(bs.triggers.begin(), bs.triggers.end(), &c), bs.triggers.end());
    }
  }
  st.owner = nullptr;
  st.placement = Placement::None;
  st.moved = false;
}

void WorldImpl::Place(Collider& c) {
  ColliderState& st = *c.state_;
  // Owner, trigger flag and shape may all differ from last time, so the old placement goes
  // entirely before a new one is made.
  Unplace(c);
  const Pose pose = WorldPose(c.transform());
  // A change of owner or trigger flag alone keeps the shape. A shape that could not be built is
  // tried again at each placement.
  if (st.shapeStale || !st.shape || st.builtScale != pose.scale) {
    st.shape = c.BuildShape(pose.scale);
    // This pointer is how contacts and rays get back from a shape to its collider, also inside a
    // compound.
    if (st.shape) st.shape->shape->setUserPointer(&c);
    st.builtScale = pose.scale;
    st.shapeStale = false;
  }
  st.builtTrigger = c.isTrigger_;
  st.pose = pose;
  // Without a shape the collider is in neither the standalone list nor a body's lists, so it waits
  // until it is marked dirty again.
  if (!st.shape) return;

  Rigidbody* rb = FindAttachment(c);
  if (rb && !c.isTrigger_) {
    st.placement = Placement::Member;
    st.owner = rb;
    rb->state_->members.push_back(&c);
    // Flush handles bodies after colliders, so RebuildBody sees all new members at once.
    MarkBodyDirty(*rb);
    return;
  }

  btCollisionShape* shape = st.shape->shape.get();
  if (c.isTrigger_) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setUserPointer(&c);
    // Without contact response, bodies pass through. The callback flag still brings each contact
    // to OnContactAdded, which records the slots.
    const int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb) {
      // Rides along with its body; placed before every step.
      const Pose bodyPose = WorldPose(rb->transform());
      st.placement = Placement::BodyTrigger;
      st.owner = rb;
      st.offset = ShapeLocalTransform(bodyPose, pose, c.center);
      object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      object->setWorldTransform(MakeTransform(bodyPose.position, bodyPose.rotation) * st.offset);
      // Bullet skips a pair when both objects are inactive, so a sleeping trigger would miss
      // overlaps with still objects.
      object->setActivationState(DISABLE_DEACTIVATION);
      rb->state_->triggers.push_back(&c);
      st.object = std::move(object);
      world.addCollisionObject(st.object.get(), kBodyTriggerGroup, kBodyTriggerMask);
    } else {
      st.placement = Placement::StaticTrigger;
      object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
      object->setWorldTransform(ShapeWorldTransform(pose, c.center));
      st.object = std::move(object);
      world.addCollisionObject(st.object.get(), kStaticTriggerGroup, kStaticTriggerMask);
      // Asleep until it is moved: an active object on the other side is enough for Bullet to test
      // the pair. SyncStatics keeps the trigger awake from its first move on.
      st.object->setActivationState(ISLAND_SLEEPING);
      AddStandalone(c);
    }
    return;
  }

  // Zero mass makes the body static. It is still a btRigidBody, because SyncStatics casts to that
  // type and may turn it kinematic.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
  info.m_startWorldTransform = ShapeWorldTransform(pose, c.center);
  auto body = std::make_unique<btRigidBody>(info);
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body->setUserPointer(&c);
  btRigidBody* raw = body.get();
  st.object = std::move(body);
  st.placement = Placement::Static;
  world.addRigidBody(raw, kStaticGroup, kStaticMask);
  AddStandalone(c);
}

void WorldImpl::RebuildBody(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  // Shape, flags and groups change below, so the body leaves the world first and is added again at
  // the end under its new group and mask.
  RemoveBodyFromWorld(bs);
  btRigidBody& body = *bs.body;
  const bool kinematic = rb.isKinematic;
  const Pose bodyPose = WorldPose(rb.transform());

  std::vector<Collider*> parts;
  parts.reserve(bs.members.size());
  for (Collider* c : bs.members) {
    // Bullet's triangle mesh shape is meant for objects the solver does not move, so only a
    // kinematic body takes one.
    if (!kinematic && c->isMesh()) {
      spdlog::error("Mesh collider on '{}' left out of the body of '{}': a moving body cannot use a triangle mesh",
                    c->name(), rb.name());
      continue;
    }
    parts.push_back(c);
  }

  std::unique_ptr<btCollisionShape> ownShape;
  btCollisionShape* shape = nullptr;
  bs.convexRadius = 0.0f;
  if (parts.empty()) {
    ownShape = std::make_unique<btEmptyShape>();
    shape = ownShape.get();
  } else if (parts.size() == 1 && &parts[0]->gameObject() == &rb.gameObject() && parts[0]->center == glm::vec3(0.0f)) {
    // A single centred collider on the body's own object needs no offset, so its shape serves
    // directly. That keeps a ball convex, which the sweep requires.
    ShapeData& data = *parts[0]->state_->shape;
    shape = data.shape.get();
    if (shape->isConvex()) bs.convexRadius = data.innerRadius;
  } else {
    // The compound only refers to the parts' shapes, which stay with their colliders. That is why
    // Unplace takes the body out of the world when a member goes.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (Collider* c : parts) {
      compound->addChildShape(ShapeLocalTransform(bodyPose, WorldPose(c->transform()), c->center),
                              c->state_->shape->shape.get());
    }
    shape = compound.get();
    ownShape = std::move(compound);
  }
  // The body gets its new shape before the assignment below frees the old compound, so it does not
  // point at a freed one.
  body.setCollisionShape(shape);
  bs.ownShape = std::move(ownShape);
  body.setUserPointer(parts.empty() ? nullptr : parts[0]);

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Without this flag, Bullet would overwrite the body's own gravity when the body is added or the
  // world's gravity changes, and useGravity set to false would be lost.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  bs.kinematic = kinematic;
  ApplyMass(rb);
  bs.drag = rb.drag;
  bs.angularDrag = rb.angularDrag;
  // Bullet multiplies velocity by (1 - damping) to the power dt, so this damping gives a decay of
  // e^(-drag * dt) for any step length. Drag 2 over 0.5 s leaves e^-1, about 37 percent, of the
  // speed. Negative drag counts as zero.
  body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag)), 1.0f - std::exp(-std::max(0.0f, rb.angularDrag)));
  ApplyGravity(rb);

  Teleport(bs, bodyPose);
  // Recorded so that the next step does not take the present placement for a move by game code.
  bs.writtenPosition = rb.transform().localPosition();
  bs.writtenRotation = rb.transform().localRotation();
  bs.kinematicPose = bodyPose;
  bs.hasMovePosition = bs.hasMoveRotation = bs.moved = false;

  world.addRigidBody(&body, kinematic ? kKinematicGroup : kDynamicGroup, kinematic ? kKinematicMask : kDynamicMask);
  bs.inWorld = true;
  // Comes after the shape choice above, which sets convexRadius.
  ApplyContinuous(rb);
  body.activate(true);
}

void WorldImpl::PurgePairs(std::uint32_t slot) {
  // Otherwise the slot's next owner could inherit the touch and miss its enter report, or get an
  // exit it never had an enter for.
  previous.erase(std::remove_if(previous.begin(), previous.end(),
                                [slot](const Pair& p) {
                                  return (p.key >> 32) == slot || (p.key & 0xffffffffu) == slot;
                                }),
                 previous.end());
}

// ---- body properties ----

void WorldImpl::ApplyMass(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  btRigidBody& body = *bs.body;
  bs.mass = rb.mass;
  if (bs.kinematic) {
    // Zero mass gives a kinematic body an inverse mass of zero, so contacts cannot push it.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    const float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = body.getCollisionShape();
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(mass, inertia);
    if (inertia.isZero()) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a body without colliders
    body.setMassProps(mass, inertia);
  }
  // The mass decides the static flag in Bullet; a body is never static here.
  body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  // Bullet caches the inverse inertia in world space, so it has to be refreshed after the mass
  // properties change.
  body.updateInertiaTensor();
}

void WorldImpl::ApplyGravity(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  bs.useGravity = rb.useGravity;
  // Bodies keep their own gravity apart from the world's, so a change of owner.gravity or of
  // useGravity has to come through here.
  bs.body->setGravity(rb.useGravity ? ToBt(appliedGravity) : btVector3(0, 0, 0));
}

void WorldImpl::ApplyContinuous(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  btRigidBody& body = *bs.body;
  const bool wanted = rb.detectionMode_ == Rigidbody::CollisionDetectionMode::Continuous;
  // convexRadius comes from the last RebuildBody. While the body is dirty the value may be out of
  // date, so SetCollisionDetectionMode then leaves the call to the rebuild.
  if (wanted && bs.convexRadius > 0.0f) {
    body.setCcdMotionThreshold(kCcdThresholdShare * bs.convexRadius);
    body.setCcdSweptSphereRadius(kCcdProbeShare * bs.convexRadius);
    return;
  }
  // A body whose colliders are all triggers for now (a ball held in place) has nothing to sweep.
  const bool hasShape = body.getCollisionShape() && body.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
  if (wanted && hasShape && !bs.ccdWarned) {
    spdlog::warn("Continuous collision detection on '{}' needs one convex collider on its own object, centred",
                 rb.name());
    // This runs at each rebuild; the flag limits the message to one for as long as the body stays
    // joined.
    bs.ccdWarned = true;
  }
  body.setCcdMotionThreshold(0.0f);
  body.setCcdSweptSphereRadius(0.0f);
}

void WorldImpl::Teleport(BodyState& bs, const Pose& pose) {
  btRigidBody& body = *bs.body;
  const btTransform t = MakeTransform(pose.position, pose.rotation);
  body.setWorldTransform(t);
  // With both poses equal, the next step finds no motion to turn into velocity. The velocity a
  // dynamic body already has is left alone.
  body.setInterpolationWorldTransform(t);
  body.updateInertiaTensor();
  body.activate(true);
  // Body triggers are Bullet objects of their own, so they have to be moved along by hand.
  for (Collider* c : bs.triggers) c->state_->object->setWorldTransform(t * c->state_->offset);
  aabbsStale = true;
}

glm::vec3 WorldImpl::StepVelocity(const Collider& c) const {
  // Colliders without a body count as still. For a body this is the speed before the step, since
  // the solver has changed the current one by the time events are collected.
  const Rigidbody* rb = c.state_ ? c.state_->owner : nullptr;
  return rb && rb->state_ ? rb->state_->stepVelocity : glm::vec3(0.0f);
}

// ---- the step ----

void WorldImpl::Step(float dt) {
  // The negated test refuses a NaN dt as well as zero and negative ones.
  if (delivering || !(dt > 0.0f)) return;
  if (owner.gravity != appliedGravity) {
    appliedGravity = owner.gravity;
    world.setGravity(ToBt(appliedGravity));
    for (Rigidbody* rb : bodies) {
      ApplyGravity(*rb);
      // A sleeping body would not feel the new gravity.
      rb->state_->body->activate(true);
    }
  }
  for (Rigidbody* rb : bodies) {
    BodyState& bs = *rb->state_;
    // isKinematic is a plain field, so a change shows only by comparison. Flags, groups, mass and
    // allowed shapes depend on it, hence the full rebuild.
    if (rb->isKinematic != bs.kinematic) MarkBodyDirty(*rb);
    // A body's colliders are few: their scale is watched as the statics' is.
    for (const auto* list : {&bs.members, &bs.triggers}) {
      for (Collider* c : *list) {
        if (!c->state_->dirty && WorldScale(c->transform()) != c->state_->builtScale) MarkColliderDirty(*c, true);
      }
    }
  }
  // The order counts. SyncStatics may mark colliders dirty, Flush then builds them, and
  // SyncBodiesBeforeStep needs bodies that are built and in the world.
  SyncStatics();
  Flush();
  SyncBodiesBeforeStep();
  world.StepOnce(dt);
  aabbsStale = true;
  // Runs before the events go out, so handlers read the poses this step produced.
  WriteBack();
  CollectEvents();
  DeliverEvents();
}

void WorldImpl::SyncStatics() {
  for (std::size_t i = 0; i < standalone.size(); ++i) {
    Collider* c = standalone[i];
    ColliderState& st = *c->state_;
    if (st.dirty) continue;
    const Pose pose = WorldPose(c->transform());
    if (pose == st.pose) continue;
    if (pose.scale != st.builtScale) {
      MarkColliderDirty(*c, true);
      continue;
    }
    st.pose = pose;
    btCollisionObject* object = st.object.get();
    const btTransform t = ShapeWorldTransform(pose, c->center);
    if (st.placement == Placement::Static) {
      auto* body = static_cast<btRigidBody*>(object);
      if (!st.moved) {
        // A static collider that moves once is kept as a kinematic object, so that bodies resting
        // on it wake up when it moves again.
        world.removeRigidBody(body);
        // Adding the body again under the kinematic flag puts it in Bullet's list of non-static
        // bodies, which saveKinematicState walks.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        // The group stays kStaticGroup, so the collider meets the same things as before it moved.
        world.addRigidBody(body, kStaticGroup, kStaticMask);
        st.moved = true;
      }
      // Both poses alike: a teleport, it carries nothing along.
      body->setWorldTransform(t);
      body->setInterpolationWorldTransform(t);
      body->activate(true);
    } else {
      object->setWorldTransform(t);
      if (!st.moved) {
        // From now on Bullet also tests it against sleeping bodies that it is moved onto.
        object->setActivationState(DISABLE_DEACTIVATION);
        st.moved = true;
      }
    }
    world.updateSingleAabb(object);
  }
}

void WorldImpl::SyncBodiesBeforeStep() {
  for (Rigidbody* rb : bodies) {
    BodyState& bs = *rb->state_;
    if (!bs.inWorld) continue;
    btRigidBody& body = *bs.body;
    // A kinematic body has zero mass in Bullet. A mass changed meanwhile is applied by the rebuild
    // that makes it dynamic.
    if (!bs.kinematic && rb->mass != bs.mass) {
      ApplyMass(*rb);
      body.activate(true);
    }
    if (rb->drag != bs.drag || rb->angularDrag != bs.angularDrag) {
      bs.drag = rb->drag;
      bs.angularDrag = rb->angularDrag;
      body.setDamping(1.0f - std::exp(-std::max(0.0f, rb->drag)), 1.0f - std::exp(-std::max(0.0f, rb->angularDrag)));
    }
    if (rb->useGravity != bs.useGravity) {
      ApplyGravity(*rb);
      body.activate(true);
    }

    Transform& tr = rb->transform();
    if (bs.kinematic) {
      // A requested move wins over a transform changed before the same step. Moving 0.1 m in a
      // 0.02 s step gives the body 5 m/s, which it passes on to what it touches.
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        const btTransform& now = body.getWorldTransform();
        // Whichever of position and rotation was not asked for keeps its present value.
        const glm::vec3 p = bs.hasMovePosition ? bs.movePosition : ToGlm(now.getOrigin());
        const glm::quat q = bs.hasMoveRotation ? bs.moveRotation : ToGlm(now.getRotation());
        // The interpolation pose stays behind, so the step turns the motion into velocity.
        body.setWorldTransform(MakeTransform(p, q));
        body.activate(true);
        bs.hasMovePosition = bs.hasMoveRotation = false;
        bs.moved = true;
      } else {
        const Pose pose = WorldPose(tr);
        // Compared in world terms, so moving a parent moves the body too. This is a teleport and
        // gives no velocity.
        if (pose.position != bs.kinematicPose.position || pose.rotation != bs.kinematicPose.rotation) {
          Teleport(bs, pose);
          bs.kinematicPose = pose;
        }
      }
    } else {
      // Compared in local terms, so a parent that moved is not taken for a move of this body,
      // which goes on from its world pose in Bullet.
      if (tr.localPosition() != bs.writtenPosition || tr.localRotation() != bs.writtenRotation) {
        Teleport(bs, WorldPose(tr));
        bs.writtenPosition = tr.localPosition();
        bs.writtenRotation = tr.localRotation();
      }
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        const btTransform& now = body.getWorldTransform();
        // For a dynamic body a requested move is a teleport that keeps the velocity, unlike the
        // kinematic case above.
        Pose target;
        target.position = bs.hasMovePosition ? bs.movePosition : ToGlm(now.getOrigin());
        target.rotation = bs.hasMoveRotation ? bs.moveRotation : ToGlm(now.getRotation());
        Teleport(bs, target);
        bs.hasMovePosition = bs.hasMoveRotation = false;
      }
    }
    bs.stepVelocity = ToGlm(body.getLinearVelocity());
    // Bullet detects contacts before it moves the bodies, so triggers are put at the pose their
    // body has as the step begins.
    for (Collider* c : bs.triggers) c->state_->object->setWorldTransform(body.getWorldTransform() * c->state_->offset);
  }
}

void WorldImpl::WriteBack() {
  for (Rigidbody* rb : bodies) {
    BodyState& bs = *rb->state_;
    if (!bs.inWorld) continue;
    btRigidBody& body = *bs.body;
    if (bs.kinematic) {
      // A kinematic transform belongs to game code, except when the pose came from MovePosition or
      // MoveRotation.
      if (!bs.moved) continue;
      bs.moved = false;
    } else if (!body.isActive()) {
      continue;
    }
    const btTransform& t = body.getWorldTransform();
    Transform& tr = rb->transform();
    tr.SetPosition(ToGlm(t.getOrigin()));
    tr.SetRotation(ToGlm(t.getRotation()));
    // Read back from the transform instead of taken from Bullet: the conversion to the parent's
    // frame rounds, and the next step compares exactly.
    bs.writtenPosition = tr.localPosition();
    bs.writtenRotation = tr.localRotation();
    if (bs.kinematic) bs.kinematicPose = WorldPose(tr);
  }
}

void WorldImpl::CollectEvents() {
  // Works in three stages: gather the touching points, sort them by pair with the closest point
  // first, then merge them with previous, which has the same pair order.
  touches.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      const float distance = pt.getDistance();
      // Bullet also keeps points whose surfaces are slightly apart, so the distance decides what
      // counts as touching.
      if (distance > kStayDistance) continue;
      // Points marked by OnContactAdded name the exact collider by slot; for the rest the object's
      // user pointer has to do.
      Collider* c0 = pt.m_partId0 == kResolvedPart ? SlotCollider(pt.m_index0)
                                                    : static_cast<Collider*>(m->getBody0()->getUserPointer());
      Collider* c1 = pt.m_partId1 == kResolvedPart ? SlotCollider(pt.m_index1)
                                                    : static_cast<Collider*>(m->getBody1()->getUserPointer());
      if (!c0 || !c1 || c0 == c1 || !c0->state_ || !c1->state_) continue;
      const ColliderState& s0 = *c0->state_;
      const ColliderState& s1 = *c1->state_;
      const bool trigger = s0.builtTrigger || s1.builtTrigger;
      if (trigger && distance > kTriggerDistance) continue;
      const Rigidbody* r0 = s0.owner;
      const Rigidbody* r1 = s1.owner;
      if (r0 == r1) continue;  // two static colliders, or two parts of one body
      if (!trigger && !(r0 && !r0->state_->kinematic) && !(r1 && !r1->state_->kinematic)) continue;
      const bool lowIsBody0 = s0.slot < s1.slot;
      const std::uint64_t low = lowIsBody0 ? s0.slot : s1.slot;
      const std::uint64_t high = lowIsBody0 ? s1.slot : s0.slot;
      touches.push_back(Touch{(low << 32) | high, distance, trigger, lowIsBody0, m, p});
    }
  }
  std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.trigger != b.trigger) return a.trigger < b.trigger;
    return a.distance < b.distance;
  });

  current.clear();
  events.clear();
  eventContacts.clear();
  // The same order as the sort above without the distance. The merge is right only while the two
  // agree.
  auto before = [](std::uint64_t ka, bool ta, std::uint64_t kb, bool tb) {
    return ka < kb || (ka == kb && ta < tb);
  };
  // Returns null when a slot is empty. The pointer is good only until the next event is added.
  auto addEvent = [this](EventType type, std::uint64_t key) -> Event* {
    Collider* low = SlotCollider(static_cast<int>(key >> 32));
    Collider* high = SlotCollider(static_cast<int>(key & 0xffffffffu));
    if (!low || !high) return nullptr;
    events.push_back(Event{type, Ref<Collider>(low), Ref<Collider>(high), StepVelocity(*low), StepVelocity(*high),
                           eventContacts.size(), 0});
    return &events.back();
  };

  std::size_t i = 0, j = 0;
  // Example: previous holds pairs 1 and 3, and touches holds 3 and 5. Pair 1 exits, 3 goes on
  // without an event, and 5 enters if it is close enough.
  while (i < touches.size() || j < previous.size()) {
    const bool haveTouch = i < touches.size();
    if (j < previous.size() &&
        (!haveTouch || before(previous[j].key, previous[j].trigger, touches[i].key, touches[i].trigger))) {
      addEvent(previous[j].trigger ? EventType::TriggerExit : EventType::CollisionExit, previous[j].key);
      ++j;
      continue;
    }
    std::size_t end = i + 1;
    while (end < touches.size() && touches[end].key == touches[i].key && touches[end].trigger == touches[i].trigger) {
      ++end;
    }
    const Touch& t = touches[i];  // the closest point of the pair
    if (j < previous.size() && previous[j].key == t.key && previous[j].trigger == t.trigger) {
      current.push_back(Pair{t.key, t.trigger});
      ++j;
    } else if (t.distance <= (t.trigger ? kTriggerDistance : kEnterDistance)) {
      // A new pair that lies beyond the enter distance is not recorded, so it is tested as new
      // again in the next step.
      current.push_back(Pair{t.key, t.trigger});
      if (Event* e = addEvent(t.trigger ? EventType::TriggerEnter : EventType::CollisionEnter, t.key); e && !t.trigger) {
        for (std::size_t k = i; k < end; ++k) {
          const btManifoldPoint& pt = touches[k].manifold->getContactPoint(touches[k].point);
          // Bullet's normal points from the second body towards the first. It faces the low
          // collider only when that is body 0, and is turned round otherwise.
          const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (touches[k].lowIsBody0 ? 1.0f : -1.0f);
          eventContacts.push_back(
              ContactPoint{0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())), normal});
        }
        // The event pointer is still good here, as the loop added to eventContacts and not to
        // events.
        e->contactCount = end - i;
      }
    }
    i = end;
  }
  // current was filled in key order, so previous is ready for the next merge. PurgePairs erases
  // without changing that order.
  previous.swap(current);
}

void WorldImpl::DeliverEvents() {
  if (events.empty()) return;
  delivering = true;
  for (const Event& e : events) {
    for (bool toLow : {true, false}) {
      const Ref<Collider>& selfRef = toLow ? e.low : e.high;
      const Ref<Collider>& otherRef = toLow ? e.high : e.low;
      // Earlier handlers may have destroyed or disabled either side.
      auto live = [&] {
        // The weak links reveal destroyed colliders, and the world_ test reveals those disabled
        // since the event was collected.
        Collider* s = selfRef.get();
        Collider* o = otherRef.get();
        return s && o && s->world_ == this && o->world_ == this;
      };
      if (!live()) break;
      Collider* self = selfRef.get();
      Collider* other = otherRef.get();
      const bool collision = e.type == EventType::CollisionEnter || e.type == EventType::CollisionExit;
      if (collision) {
        scratch.gameObject = &other->gameObject();
        scratch.collider = other;
        scratch.rigidbody = other->state_->owner;
        // The other side's velocity as seen by the receiver. When a ball at 3 m/s meets a still
        // wall, the ball is told -3 along its path and the wall is told 3.
        scratch.relativeVelocity = toLow ? e.highVelocity - e.lowVelocity : e.lowVelocity - e.highVelocity;
        scratch.contacts.assign(eventContacts.begin() + static_cast<std::ptrdiff_t>(e.firstContact),
                                eventContacts.begin() + static_cast<std::ptrdiff_t>(e.firstContact + e.contactCount));
        // The stored normals face the low collider. Turning them for the high one lets each
        // receiver see normals that face itself.
        if (!toLow) {
          for (ContactPoint& cp : scratch.contacts) cp.normal = -cp.normal;
        }
      }
      // The collider's object hears of it, and its body's object when that is another one.
      Ref<GameObject> targets[2] = {Ref<GameObject>(&self->gameObject()), nullptr};
      if (Rigidbody* rb = self->state_->owner; rb && &rb->gameObject() != &self->gameObject()) {
        targets[1] = Ref<GameObject>(&rb->gameObject());
      }
      for (const Ref<GameObject>& target : targets) {
        GameObject* object = target.get();
        // Null for the unused second target, or when a handler of the first target destroyed this
        // object.
        if (!object) continue;
        receivers.clear();
        for (const auto& component : object->components()) receivers.emplace_back(component.get());
        for (const Ref<Component>& receiver : receivers) {
          Component* component = receiver.get();
          if (!component || !component->isActiveAndEnabled()) continue;
          // Checked before each call, as the handler just run may have removed a collider that
          // scratch or the trigger argument refers to.
          if (!live()) break;
          switch (e.type) {
            case EventType::CollisionEnter:
              component->OnCollisionEnter(scratch);
              break;
            case EventType::CollisionExit:
              component->OnCollisionExit(scratch);
              break;
            case EventType::TriggerEnter:
              component->OnTriggerEnter(*otherRef.get());
              break;
            case EventType::TriggerExit:
              component->OnTriggerExit(*otherRef.get());
              break;
          }
        }
      }
    }
  }
  delivering = false;
  events.clear();
}

// ---- queries ----

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers are told from solid objects by their missing contact response.
    return hitTriggers || object->hasContactResponse();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Results arrive closest last; the shape info tells which child of a compound was hit.
    shapePart = result.m_localShapeInfo ? result.m_localShapeInfo->m_shapePart : -1;
    shapeIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  bool hitTriggers;
  int shapePart = -1;
  int shapeIndex = -1;
};

Collider* ColliderOfRayHit(const btCollisionObject* object, int part, int index) {
  const btCollisionShape* shape = object->getCollisionShape();
  // For a compound, Bullet gives part -1 and puts the child's number in the triangle field. The
  // child's shape then names the collider.
  if (shape->isCompound() && part == -1) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index >= 0 && index < compound->getNumChildShapes()) {
      if (void* p = compound->getChildShape(index)->getUserPointer()) return static_cast<Collider*>(p);
    }
  }
  if (void* p = shape->getUserPointer()) return static_cast<Collider*>(p);
  return static_cast<Collider*>(object->getUserPointer());
}

}  // namespace

bool WorldImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
                        bool hitTriggers) {
  const float length = glm::length(direction);
  // The negated tests refuse NaN too. Whenever false is returned, out has not been touched.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  // Colliders that joined or were marked dirty since the last step are placed first, so the ray
  // can meet them.
  Flush();
  if (aabbsStale) {
    world.updateAabbs();  // bodies moved by the last step
    aabbsStale = false;
  }
  const float reach = std::min(maxDistance, kMaxRayLength);
  const glm::vec3 unit = direction / length;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * reach);
  RayCallback callback(from, to, hitTriggers);
  world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  Collider* collider = ColliderOfRayHit(callback.m_collisionObject, callback.shapePart, callback.shapeIndex);
  if (!collider || !collider->state_) return false;
  out.point = ToGlm(callback.m_hitPointWorld);
  out.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
  // The length of direction does not matter: with a reach of 10 and a hit fraction of 0.25 the
  // distance is 2.5.
  out.distance = callback.m_closestHitFraction * reach;
  out.collider = collider;
  out.rigidbody = collider->state_->owner;
  out.gameObject = &collider->gameObject();
  return true;
}

}  // namespace physics_detail

using physics_detail::MeshParts;
using physics_detail::ShapeData;
using physics_detail::ToBt;
using physics_detail::ToGlm;

// ---- PhysicsWorld and the facade ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>(*this)) {}
// Defined here because the unique_ptr needs the complete WorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
                           bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, out, hitTriggers);
}

std::size_t PhysicsWorld::bodyCount() {
  // Counts Bullet objects. A body and its members make one, and each placed static collider or
  // trigger adds one.
  impl_->Flush();
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

PhysicsWorld& Physics::world() {
  Engine& engine = Engine::Get();
  if (PhysicsWorld* existing = engine.FindService<PhysicsWorld>()) return *existing;
  PhysicsWorld& created = engine.Service<PhysicsWorld>();
  // Registered only when the service is created, so later calls do not hook up the step a second
  // time.
  engine.SetPhysicsStep([&created](float dt) { created.Step(dt); });
  return created;
}

// ---- Collider ----

Collider::Collider() = default;

Collider::~Collider() {
  // Covers a collider destroyed while still joined. After OnDisable world_ is null and there is
  // nothing to do.
  if (world_) world_->LeaveCollider(*this);
}

void Collider::OnEnable() { Physics::world().impl_->JoinCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->LeaveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (world_) world_->MarkColliderDirty(*this, false);
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  // The centre belongs to the placement and not to the shape, so the built shape is kept.
  if (world_) world_->MarkColliderDirty(*this, false);
}

void Collider::Refresh() {
  // For changes that alter the shape itself, such as a radius or new triangles. The rebuild waits
  // for the next Flush.
  if (world_) world_->MarkColliderDirty(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The recorded owner is used while it is up to date. Otherwise the search runs upwards as in
  // FindAttachment, but asks for an enabled body instead of a joined one.
  if (world_ && state_ && !state_->dirty && state_->placement != physics_detail::Placement::None) return state_->owner;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

void SphereCollider::SetRadius(float value) {
  radius = value;
  Refresh();
}

std::unique_ptr<ShapeData> SphereCollider::BuildShape(const glm::vec3& scale) const {
  // A sphere cannot be stretched, so the largest axis decides: radius 0.5 with scale (1, 3, 2)
  // gives 1.5.
  const float r = radius * physics_detail::MaxAbs(scale);
  // Written as a negation so that a NaN radius is refused too.
  if (!(r >= physics_detail::kMinExtent)) {
    spdlog::warn("Sphere collider on '{}' has no size", name());
    return nullptr;
  }
  auto data = std::make_unique<ShapeData>();
  data->shape = std::make_unique<btSphereShape>(r);
  data->innerRadius = r;
  return data;
}

void BoxCollider::SetSize(const glm::vec3& value) {
  size = value;
  Refresh();
}

std::unique_ptr<ShapeData> BoxCollider::BuildShape(const glm::vec3& scale) const {
  // The absolute value lets a mirrored scale through: size (2, 1, 1) with scale (1, -1, 1) gives
  // half extents (1, 0.5, 0.5).
  const glm::vec3 half = 0.5f * glm::abs(size * scale);
  const float smallest = std::min({half.x, half.y, half.z});
  if (!(smallest >= physics_detail::kMinExtent)) {
    spdlog::warn("Box collider on '{}' has no size", name());
    return nullptr;
  }
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // A smallest half extent of 0.02 m gives a margin of 0.004 m; from 0.05 m upwards it is 0.01 m.
  // Bullet takes the margin from the inner box, so the outer size stays the same.
  box->setMargin(std::min(physics_detail::kMaxShapeMargin, 0.2f * smallest));
  auto data = std::make_unique<ShapeData>();
  data->shape = std::move(box);
  data->innerRadius = smallest;
  return data;
}

void CylinderCollider::SetRadius(float value) {
  radius = value;
  Refresh();
}

void CylinderCollider::SetHeight(float value) {
  height = value;
  Refresh();
}

std::unique_ptr<ShapeData> CylinderCollider::BuildShape(const glm::vec3& scale) const {
  // The cylinder stands along y and its cross-section stays round, so the larger of the x and z
  // scales sets the radius.
  const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
  const float halfHeight = 0.5f * height * std::fabs(scale.y);
  const float smallest = std::min(r, halfHeight);
  if (!(smallest >= physics_detail::kMinExtent)) {
    spdlog::warn("Cylinder collider on '{}' has no size", name());
    return nullptr;
  }
  auto cylinder = std::make_unique<btCylinderShape>(btVector3(r, halfHeight, r));
  cylinder->setMargin(std::min(physics_detail::kMaxShapeMargin, 0.2f * smallest));
  auto data = std::make_unique<ShapeData>();
  data->shape = std::move(cylinder);
  data->innerRadius = smallest;
  return data;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<std::uint32_t> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  Refresh();
}

std::unique_ptr<ShapeData> MeshCollider::BuildShape(const glm::vec3& scale) const {
  std::vector<float> corners;
  corners.reserve(indices.size() * 3);
  // Left-over indices that make no whole triangle are counted singly: 8 indices give two triangles
  // and 2 skipped.
  std::size_t skipped = indices.size() % 3;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      ++skipped;
      continue;
    }
    const btVector3 v0 = ToBt(vertices[a] * scale);
    const btVector3 v1 = ToBt(vertices[b] * scale);
    const btVector3 v2 = ToBt(vertices[c] * scale);
    // The cross product is twice the triangle's area long, so this drops areas up to 5e-7 square
    // metres, whose normals would be unreliable.
    if ((v1 - v0).cross(v2 - v0).length2() <= 1e-12f) {
      ++skipped;
      continue;
    }
    for (const btVector3& v : {v0, v1, v2}) corners.insert(corners.end(), {v.x(), v.y(), v.z()});
  }
  if (skipped > 0) {
    spdlog::warn("Mesh collider on '{}': {} triangles skipped (index out of range or no area)", name(), skipped);
  }
  if (corners.empty()) {
    spdlog::warn("Mesh collider on '{}' has no triangles", name());
    return nullptr;
  }
  auto data = std::make_unique<ShapeData>();
  data->meshParts = physics_detail::MeshCache().Find(corners);
  // Decides twice below: the tree and the edge table are built only for new parts and taken as
  // they are for cached ones.
  const bool cached = data->meshParts != nullptr;
  if (!cached) {
    auto parts = std::make_shared<MeshParts>();
    parts->mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < corners.size(); i += 9) {
      const float* f = &corners[i];
      parts->mesh->addTriangle(btVector3(f[0], f[1], f[2]), btVector3(f[3], f[4], f[5]),
                               btVector3(f[6], f[7], f[8]), false);
    }
    // Moved only after the loop above has read the corners; from here on they serve as the cache
    // key.
    parts->corners = std::move(corners);
    data->meshParts = parts;
  }
  MeshParts& parts = *data->meshParts;
  // The shape itself is cheap and carries this collider in its user pointer, so it is never shared.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(parts.mesh.get(), true, false);
  if (!cached) {
    // The tree needs the shape's bounds, so the shape is first made without one and gets it
    // afterwards.
    parts.bvh = std::make_unique<btOptimizedBvh>();
    parts.bvh->build(parts.mesh.get(), true, shape->getLocalAabbMin(), shape->getLocalAabbMax());
  }
  shape->setOptimizedBvh(parts.bvh.get());
  if (cached) {
    // The generator below attaches the table itself; for a finished table only the attaching is
    // left.
    shape->setTriangleInfoMap(&parts.triangleInfo);
  } else {
    btGenerateInternalEdgeInfo(shape.get(), &parts.triangleInfo);
    // Added once tree and edge table are complete, so Find does not hand out half-built parts.
    physics_detail::MeshCache().Add(data->meshParts);
  }
  data->shape = std::move(shape);
  return data;
}

// ---- Rigidbody ----

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->LeaveBody(*this);
}

void Rigidbody::OnEnable() { Physics::world().impl_->JoinBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->LeaveBody(*this);
}

glm::vec3 Rigidbody::velocity() const { return state_ ? ToGlm(state_->body->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const glm::vec3& value) {
  if (!state_) {
    // Held until JoinBody passes it to the new Bullet body.
    pendingVelocity_ = value;
    return;
  }
  state_->body->setLinearVelocity(ToBt(value));
  state_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return state_ ? ToGlm(state_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
  if (!state_) {
    pendingAngularVelocity_ = value;
    return;
  }
  state_->body->setAngularVelocity(ToBt(value));
  state_->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // Forces on a body that is not joined are dropped, not kept for later as velocities are.
  if (!state_ || isKinematic) return;
  btRigidBody& body = *state_->body;
  // Read from the field, which ApplyMass hands to Bullet with the same floor before the step, so a
  // mass changed just now already counts.
  const float m = std::max(mass, physics_detail::kMinMass);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again: 3 m/s² on 2 kg becomes a force of 6 and yields 3.
      body.applyCentralForce(ToBt(force * m));
      break;
    case ForceMode::Impulse:
      // Changes the velocity at once instead of waiting for the step: an impulse of 4 on 2 kg adds
      // 2 m/s.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force / m));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!state_ || isKinematic) return;
  btRigidBody& body = *state_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration: {
      const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
      // The inertia is found by inverting Bullet's inverse tensor. Near a zero determinant that
      // yields no usable numbers, so the torque is left out.
      if (std::fabs(inverseInertia.determinant()) < 1e-12f) return;
      body.applyTorque(inverseInertia.inverse() * ToBt(torque));
      break;
    }
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque));
      break;
  }
  body.activate(true);
}

glm::vec3 Rigidbody::position() const {
  // Before the first rebuild, or while a member change has taken the body out of the world, the
  // transform answers instead of Bullet.
  if (state_ && state_->inWorld) return ToGlm(state_->body->getWorldTransform().getOrigin());
  return transform().position();
}

glm::quat Rigidbody::rotation() const {
  if (state_ && state_->inWorld) return ToGlm(state_->body->getWorldTransform().getRotation());
  return transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& target) {
  if (!state_) {
    transform().SetPosition(target);
    return;
  }
  // Takes effect in SyncBodiesBeforeStep. A second call before then replaces the first, and
  // position() keeps giving the old place until the step.
  state_->movePosition = target;
  state_->hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& target) {
  if (!state_) {
    transform().SetRotation(target);
    return;
  }
  state_->moveRotation = target;
  state_->hasMoveRotation = true;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  detectionMode_ = mode;
  // In the other cases RebuildBody applies the mode when it puts the body into the world.
  if (world_ && state_ && state_->inWorld && !state_->dirty) world_->ApplyContinuous(*this);
}

void Rigidbody::Sleep() {
  if (!state_ || !state_->inWorld) return;
  btRigidBody& body = *state_->body;
  // Cleared first, so that the body does not go on at its old speed when something wakes it.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return state_ && state_->inWorld && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
