/*
 * Advances the Bullet world by one fixed step and keeps it in agreement with the engine's
 * transforms. Step carries changed settings and poses into Bullet, steps it once, writes the
 * resulting poses back and then delivers contact events. The values last applied or written are
 * remembered in ColliderState and BodyState, and a difference from them is how an outside change
 * is noticed. SteppingWorld moves the bodies and sweeps the fast ones. PhysicsWorld forwards to
 * WorldImpl, and Physics creates the world on first use.
 */
#include "engine/physics/world_impl.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace physics_detail {

namespace {

// The sweep of a fast body over one step: the closest surface it would run into.
class ContinuousSweep : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  ContinuousSweep(btCollisionObject* self, const btVector3& from, const btVector3& to, btDispatcher* dispatcher)
      : ClosestConvexResultCallback(from, to), self_(self), dispatcher_(dispatcher) {}

  // Passes only objects that the body would also collide with and be pushed by in the ordinary
  // contact phase, so triggers never stop it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == self_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    return dispatcher_->needsCollision(self_, other) && dispatcher_->needsResponse(self_, other);
  }

  // Returning without calling the base leaves the closest hit as it was, so an ignored surface
  // does not hide one farther along the path.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (result.m_hitCollisionObject == self_ || !result.m_hitCollisionObject->hasContactResponse()) return 1.0f;
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    // A probe that overlaps at the start means the body already sinks into that surface: this
    // step's contacts push it out. Stopping it here would hold it in place for good, and in a
    // corner its speed would keep growing while it cannot move.
    if (result.m_hitFraction * motion.length() < kContinuousStartSlop) return 1.0f;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // With motion (0, -0.5, 0) a floor normal (0, 1, 0) gives -0.5 and counts as a hit; a wall
    // normal (1, 0, 0) gives 0 and is ignored, so the body can slide along it.
    if (normal.dot(motion) > -kContinuousStartSlop) return 1.0f;  // moving along or away
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  btCollisionObject* self_;
  btDispatcher* dispatcher_;
};

}  // namespace

void SteppingWorld::integrateTransforms(btScalar dt) {
  btTransform predicted;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.0f);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    body->predictIntegratedTransform(dt, predicted);
    const btTransform& now = body->getWorldTransform();
    const btScalar squareMotion = (predicted.getOrigin() - now.getOrigin()).length2();
    // Both sides are squared lengths: a threshold of 0.01 m is stored as 0.0001, and a move of
    // 0.02 m gives 0.0004 and is swept. A threshold of zero turns the sweep off.
    if (body->getCcdSquareMotionThreshold() > 0.0f && body->getCcdSquareMotionThreshold() < squareMotion &&
        body->getCollisionShape()->isConvex()) {
      ContinuousSweep sweep(body, now.getOrigin(), predicted.getOrigin(), getDispatcher());
      // The callback starts with Bullet's default filter; the body's own group and mask make the
      // sweep meet what the body itself meets.
      sweep.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
      sweep.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
      btSphereShape probe(body->getCcdSweptSphereRadius());
      btTransform target = predicted;
      target.setBasis(now.getBasis());
      convexSweepTest(&probe, now, target, sweep);
      if (sweep.hasHit() && sweep.m_closestHitFraction < 1.0f) {
        // Predicts again from the unmoved pose with a shorter time: fraction 0.25 of a 0.02 s step
        // moves the body for 0.005 s. The rest of the motion is dropped but the velocity is kept,
        // so the next contact can still bounce it.
        body->predictIntegratedTransform(dt * sweep.m_closestHitFraction, predicted);
        body->proceedToTransform(predicted);
        continue;
      }
    }
    body->proceedToTransform(predicted);
  }
}

// ---- world ----

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  // The routine expects the sphere first; the swapped flag lets it serve pairs that arrive with
  // the box first.
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  // This is a Bullet global, so all worlds in the process share the one callback.
  gContactAddedCallback = &WorldImpl::OnContactAdded;
  // Runs while the owner is still being constructed, so its gravity must be initialised before
  // impl_.
  appliedGravity = owner.gravity;
  world.setGravity(ToBt(appliedGravity));
  // Static objects keep their bounds; moved ones are refreshed one by one.
  world.setForceUpdateAllAabbs(false);
}

// The loop relies on LeaveBody taking the body out of the list; otherwise it would not end.
WorldImpl::~WorldImpl() {
  while (!bodies.empty()) LeaveBody(*bodies.back());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i]) LeaveCollider(*slots[i]);
  }
}

// ---- the step ----

void WorldImpl::Step(float dt) {
  // Refuses to step again from within event delivery, and rejects zero, negative and NaN times.
  if (delivering || !(dt > 0.0f)) return;
  if (owner.gravity != appliedGravity) {
    appliedGravity = owner.gravity;
    world.setGravity(ToBt(appliedGravity));
    for (Rigidbody* rb : bodies) {
      ApplyGravity(*rb);
      // A sleeping body would not feel the new gravity until something else woke it.
      rb->state_->body->activate(true);
    }
  }
  for (Rigidbody* rb : bodies) {
    BodyState& bs = *rb->state_;
    if (rb->isKinematic != bs.kinematic) MarkBodyDirty(*rb);
    // A body's colliders are few: their scale is watched as the statics' is.
    for (const auto* list : {&bs.members, &bs.triggers}) {
      for (Collider* c : *list) {
        if (!c->state_->dirty && WorldScale(c->transform()) != c->state_->builtScale) MarkColliderDirty(*c, true);
      }
    }
  }
  // The order matters: this and the loop above may mark colliders dirty, Flush deals with them,
  // and only then are the bodies synced. Transforms are written back before delivery, so event
  // handlers see the new poses.
  SyncStatics();
  Flush();
  SyncBodiesBeforeStep();
  world.StepOnce(dt);
  aabbsStale = true;
  WriteBack();
  CollectEvents();
  DeliverEvents();
}

void WorldImpl::SyncStatics() {
  for (std::size_t i = 0; i < standalone.size(); ++i) {
    Collider* c = standalone[i];
    ColliderState& st = *c->state_;
    if (st.dirty) continue;
    // Most statics never move: their transforms' versions tell so without working out the pose.
    const std::uint64_t version = c->transform().worldVersion();
    if (version == st.poseVersion) continue;
    // Stored before the poses are compared, so a version change that leaves the pose alike costs
    // only one comparison.
    st.poseVersion = version;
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
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        // addRigidBody sorts by the flags: without static it joins the non-static list that
        // saveKinematicState walks. The group and mask stay those of a static collider.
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
        // Bullet skips a pair when both objects are inactive; keeping a moved trigger active lets
        // it still notice sleeping bodies.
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
    if (!bs.kinematic && rb->mass != bs.mass) {
      ApplyMass(*rb);
      body.activate(true);
    }
    if (rb->drag != bs.drag || rb->angularDrag != bs.angularDrag) {
      bs.drag = rb->drag;
      bs.angularDrag = rb->angularDrag;
      // Bullet multiplies velocity by (1 - damping)^dt, so this yields exp(-drag * dt). Drag 1
      // gives damping 0.632 and leaves about 37% of the speed after one second, whatever the step
      // length. Negative drag counts as zero.
      body.setDamping(1.0f - std::exp(-std::max(0.0f, rb->drag)), 1.0f - std::exp(-std::max(0.0f, rb->angularDrag)));
    }
    if (rb->useGravity != bs.useGravity) {
      ApplyGravity(*rb);
      body.activate(true);
    }

    Transform& tr = rb->transform();
    if (bs.kinematic) {
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        const btTransform& now = body.getWorldTransform();
        // A half that was not requested keeps the body's current value. A move request wins over a
        // transform edited in the same step, since the write-back then overwrites the transform.
        const glm::vec3 p = bs.hasMovePosition ? bs.movePosition : ToGlm(now.getOrigin());
        const glm::quat q = bs.hasMoveRotation ? bs.moveRotation : ToGlm(now.getRotation());
        // The interpolation pose stays behind, so the step turns the motion into velocity.
        body.setWorldTransform(MakeTransform(p, q));
        body.activate(true);
        bs.hasMovePosition = bs.hasMoveRotation = false;
        bs.moved = true;
      } else {
        const Pose pose = WorldPose(tr);
        if (pose.position != bs.kinematicPose.position || pose.rotation != bs.kinematicPose.rotation) {
          Teleport(bs, pose);
          bs.kinematicPose = pose;
        }
      }
    } else {
      // Differing from the last write-back means something else set the transform, so the body
      // jumps there. Local values are compared: a parent's move alone does not count.
      if (tr.localPosition() != bs.writtenPosition || tr.localRotation() != bs.writtenRotation) {
        Teleport(bs, WorldPose(tr));
        bs.writtenPosition = tr.localPosition();
        bs.writtenRotation = tr.localRotation();
      }
      if (bs.hasMovePosition || bs.hasMoveRotation) {
        const btTransform& now = body.getWorldTransform();
        Pose target;
        target.position = bs.hasMovePosition ? bs.movePosition : ToGlm(now.getOrigin());
        target.rotation = bs.hasMoveRotation ? bs.moveRotation : ToGlm(now.getRotation());
        Teleport(bs, target);
        bs.hasMovePosition = bs.hasMoveRotation = false;
      }
    }
    // Taken after any teleport and before the solver changes it.
    bs.stepVelocity = ToGlm(body.getLinearVelocity());
    // Done last so triggers follow the pose just set. The offset is applied in the body's frame: a
    // body at (1, 0, 0) turned 90 degrees about z puts offset (2, 0, 0) at (1, 2, 0).
    for (Collider* c : bs.triggers) c->state_->object->setWorldTransform(body.getWorldTransform() * c->state_->offset);
  }
}

void WorldImpl::WriteBack() {
  for (Rigidbody* rb : bodies) {
    BodyState& bs = *rb->state_;
    if (!bs.inWorld) continue;
    btRigidBody& body = *bs.body;
    if (bs.kinematic) {
      // Without a move request the transform is the source of a kinematic pose, so there is
      // nothing to write.
      if (!bs.moved) continue;
      bs.moved = false;
    } else if (!body.isActive()) {
      continue;
    }
    const btTransform& t = body.getWorldTransform();
    Transform& tr = rb->transform();
    tr.SetPosition(ToGlm(t.getOrigin()));
    tr.SetRotation(ToGlm(t.getRotation()));
    // Read back from the transform, not from Bullet: conversion to local space rounds, and the
    // next sync compares exactly. Otherwise the body's own write would look like an outside edit.
    bs.writtenPosition = tr.localPosition();
    bs.writtenRotation = tr.localRotation();
    if (bs.kinematic) bs.kinematicPose = WorldPose(tr);
  }
}

}  // namespace physics_detail

// ---- PhysicsWorld and the facade ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>(*this)) {}
// Defined here because unique_ptr needs the complete WorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
                           bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, out, hitTriggers);
}

// Flushes first so pending changes count. The result covers every collision object in the Bullet
// world, static colliders included, not just rigid bodies.
std::size_t PhysicsWorld::bodyCount() {
  impl_->Flush();
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

PhysicsWorld& Physics::world() {
  Engine& engine = Engine::Get();
  if (PhysicsWorld* existing = engine.FindService<PhysicsWorld>()) return *existing;
  PhysicsWorld& created = engine.Service<PhysicsWorld>();
  // Registered only on creation, so the world is stepped once per tick. The lambda refers to the
  // service itself, which must outlive the hook.
  engine.SetPhysicsStep([&created](float dt) { created.Step(dt); });
  return created;
}

}  // namespace engine
