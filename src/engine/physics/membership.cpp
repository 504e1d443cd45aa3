/*
 * Keeps the Bullet world in line with the colliders and bodies that have joined it. Joining and
 * most changes just put an object on a dirty list; Flush then places the colliders and afterwards
 * rebuilds the bodies whose members changed. A solid collider under a body becomes part of that
 * body's shape, while triggers and colliders without a body get a collision object of their own.
 * Bullet, the lists and the bodies hold raw pointers, so leaving has to undo all of them before
 * the state is released.
 */
#include "engine/physics/world_impl.h"

#include <spdlog/spdlog.h>

#include "engine/game_object.h"

namespace engine {
namespace physics_detail {

// ---- membership ----

void WorldImpl::JoinCollider(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  c.state_ = std::make_unique<ColliderState>();
  std::uint32_t slot;
  // A freed slot is handed out again, which works because LeaveCollider purges the pairs that
  // mention it; otherwise the new collider would inherit the old one's contacts.
  if (!freeSlots.empty()) {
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
  Unplace(c);
  // The dirty list holds raw pointers, and Flush would follow this one after the collider is gone.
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
  // A body with provisional mass and no shape; RebuildBody supplies the real values before it
  // enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
  bs.body = std::make_unique<btRigidBody>(info);
  bs.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
  bs.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
  bs.index = bodies.size();
  bodies.push_back(&rb);
  MarkBodyDirty(rb);
  // Colliders below may belong to this body now.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    if (c->world_ == this) MarkColliderDirty(*c, false);
  }
}

void WorldImpl::LeaveBody(Rigidbody& rb) {
  if (rb.world_ != this || !rb.state_) return;
  BodyState& bs = *rb.state_;
  RemoveBodyFromWorld(bs);
  // Must happen before the state is released, as these fields are what velocity() reads and the
  // next JoinBody starts from.
  rb.pendingVelocity_ = ToGlm(bs.body->getLinearVelocity());
  rb.pendingAngularVelocity_ = ToGlm(bs.body->getAngularVelocity());
  for (Collider* c : bs.members) {
    // Clearing the owner here keeps the later Unplace from reaching into a body state that no
    // longer exists, and leaves the list alone while it is being walked. The next Flush finds the
    // collider a new place.
    c->state_->owner = nullptr;
    c->state_->placement = Placement::None;
    MarkColliderDirty(*c, false);
  }
  for (Collider* c : bs.triggers) {
    ColliderState& st = *c->state_;
    if (st.object) {
      world.removeCollisionObject(st.object.get());
      st.object.reset();
    }
    st.owner = nullptr;
    st.placement = Placement::None;
    MarkColliderDirty(*c, false);
  }
  if (bs.dirty) dirtyBodies.erase(std::remove(dirtyBodies.begin(), dirtyBodies.end(), &rb), dirtyBodies.end());
  // Fills the gap with the last body instead of shifting: removing A from {A, B, C} leaves {C, B}
  // with C at index 0. If the leaving body is the last one, it is written onto itself and popped.
  Rigidbody* last = bodies.back();
  bodies[bs.index] = last;
  last->state_->index = bs.index;
  bodies.pop_back();
  rb.state_.reset();
  rb.world_ = nullptr;
}

void WorldImpl::MarkColliderDirty(Collider& c, bool shapeStale) {
  ColliderState& st = *c.state_;
  // Once set, the flag stays until Place has rebuilt the shape, so a later change that needs no
  // new shape cannot cancel an earlier one that does.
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

// Colliders must go first: one that moves from body P to body Q marks both, and the second loop
// then rebuilds each with its final members.
void WorldImpl::Flush() {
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

// The nearest joined body wins, starting at the collider's own object; a body that has not joined
// this world is passed over.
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
  // Has to come last: when the collider is itself the last entry, the line that updates the moved
  // entry has just written a real index into this same state.
  st.standaloneIndex = static_cast<std::size_t>(-1);
}

void WorldImpl::RemoveBodyFromWorld(BodyState& bs) {
  if (!bs.inWorld) return;
  world.removeRigidBody(bs.body.get());
  bs.inWorld = false;
}

// Takes the collider out of wherever it is and does nothing for one that is not placed, so both
// Place and LeaveCollider can call it without checking.
void WorldImpl::Unplace(Collider& c) {
  ColliderState& st = *c.state_;
  if (st.object) {
    // Bullet keeps a raw pointer to the object, so it is removed from the world before it is
    // destroyed.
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
  // Comes before the shape is replaced, because the body or object that used the old shape must be
  // out of the world when that shape is freed.
  Unplace(c);
  const Pose pose = WorldPose(c.transform());
  // The scale is part of the shape, so a changed scale forces a rebuild, as does a missing shape:
  // a collider that failed to build is tried again at each placing.
  if (st.shapeStale || !st.shape || st.builtScale != pose.scale) {
    st.shape = c.BuildShape(pose.scale);
    if (st.shape) st.shape->shape->setUserPointer(&c);
    st.builtScale = pose.scale;
    st.shapeStale = false;
  }
  st.builtTrigger = c.isTrigger_;
  st.pose = pose;
  // Without a shape the collider stays joined but unplaced, so it touches nothing.
  if (!st.shape) return;

  Rigidbody* rb = FindAttachment(c);
  if (rb && !c.isTrigger_) {
    st.placement = Placement::Member;
    st.owner = rb;
    rb->state_->members.push_back(&c);
    // A member gets no object of its own; the body takes up its shape in the second half of Flush.
    MarkBodyDirty(*rb);
    return;
  }

  btCollisionShape* shape = st.shape->shape.get();
  if (c.isTrigger_) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setUserPointer(&c);
    const int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb) {
      // Rides along with its body; placed before every step.
      const Pose bodyPose = WorldPose(rb->transform());
      st.placement = Placement::BodyTrigger;
      st.owner = rb;
      // The shape's pose relative to the body, kept so that Teleport can carry the trigger along
      // with the same product as below.
      st.offset = ShapeLocalTransform(bodyPose, pose, c.center);
      object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      object->setWorldTransform(MakeTransform(bodyPose.position, bodyPose.rotation) * st.offset);
      // Bullet skips a pair when neither object is active, so this keeps the trigger noticing
      // things while its surroundings sleep.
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
      // Bullet does this itself for static rigid bodies but not for plain collision objects.
      // Without it the trigger would count as active and keep its pairs with sleeping bodies being
      // tested.
      st.object->setActivationState(ISLAND_SLEEPING);
      AddStandalone(c);
    }
    return;
  }

  // A mass of zero is what makes a rigid body static in Bullet.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
  info.m_startWorldTransform = ShapeWorldTransform(pose, c.center);
  auto body = std::make_unique<btRigidBody>(info);
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body->setUserPointer(&c);
  // st.object holds the base type and takes ownership on the next line, while addRigidBody needs
  // the derived pointer.
  btRigidBody* raw = body.get();
  st.object = std::move(body);
  st.placement = Placement::Static;
  world.addRigidBody(raw, kStaticGroup, kStaticMask);
  AddStandalone(c);
}

// Builds shape, flags, mass, damping, gravity and pose while the body is outside the world, then
// adds it again, so that its collision group and broadphase entry match the new state. The mass
// step needs the new shape for the inertia, so it follows the shape.
void WorldImpl::RebuildBody(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  RemoveBodyFromWorld(bs);
  btRigidBody& body = *bs.body;
  const bool kinematic = rb.isKinematic;
  const Pose bodyPose = WorldPose(rb.transform());

  std::vector<Collider*> parts;
  parts.reserve(bs.members.size());
  for (Collider* c : bs.members) {
    if (!kinematic && c->isMesh()) {
      spdlog::error("Mesh collider on '{}' left out of the body of '{}': a moving body cannot use a triangle mesh",
                    c->name(), rb.name());
      continue;
    }
    parts.push_back(c);
  }

  std::unique_ptr<btCollisionShape> ownShape;
  btCollisionShape* shape = nullptr;
  // Stays zero for an empty, compound or mesh shape, which ApplyContinuous reads as nothing to
  // sweep.
  bs.convexRadius = 0.0f;
  if (parts.empty()) {
    ownShape = std::make_unique<btEmptyShape>();
    shape = ownShape.get();
  } else if (parts.size() == 1 && &parts[0]->gameObject() == &rb.gameObject() && parts[0]->center == glm::vec3(0.0f)) {
    ShapeData& data = *parts[0]->state_->shape;
    shape = data.shape.get();
    if (shape->isConvex()) bs.convexRadius = data.innerRadius;
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (Collider* c : parts) {
      compound->addChildShape(ShapeLocalTransform(bodyPose, WorldPose(c->transform()), c->center),
                              c->state_->shape->shape.get());
    }
    shape = compound.get();
    ownShape = std::move(compound);
  }
  body.setCollisionShape(shape);
  // Replaced after the body has been pointed at the new shape, since this frees the compound it
  // used before.
  bs.ownShape = std::move(ownShape);
  body.setUserPointer(parts.empty() ? nullptr : parts[0]);

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Without this flag, adding the body to the world would overwrite the gravity that ApplyGravity
  // has set.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  bs.kinematic = kinematic;
  ApplyMass(rb);
  bs.drag = rb.drag;
  bs.angularDrag = rb.angularDrag;
  // Bullet scales velocity by (1 - damping) to the power of the time step, so this form gives a
  // decay of exp(-drag * t). A drag of 0.5 becomes a damping of about 0.39 and leaves about 61% of
  // the speed after one second.
  body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag)), 1.0f - std::exp(-std::max(0.0f, rb.angularDrag)));
  ApplyGravity(rb);

  Teleport(bs, bodyPose);
  bs.writtenPosition = rb.transform().localPosition();
  bs.writtenRotation = rb.transform().localRotation();
  bs.kinematicPose = bodyPose;
  bs.hasMovePosition = bs.hasMoveRotation = bs.moved = false;

  world.addRigidBody(&body, kinematic ? kKinematicGroup : kDynamicGroup, kinematic ? kKinematicMask : kDynamicMask);
  bs.inWorld = true;
  ApplyContinuous(rb);
  body.activate(true);
}

void WorldImpl::PurgePairs(std::uint32_t slot) {
  // Filters in place and keeps the order, which CollectEvents needs. The slot may sit in either
  // half of the key.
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
    // A kinematic body is moved by its pose, so it gets no mass; Bullet then sees it as immovable
    // in collisions.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    const float mass = std::max(rb.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = body.getCollisionShape();
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(mass, inertia);
    // Zero inertia would make Bullet ignore torque altogether. A mass of 2 gets 0.2 on each axis.
    if (inertia.isZero()) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a body without colliders
    body.setMassProps(mass, inertia);
  }
  // The mass decides the static flag in Bullet; a body is never static here.
  body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  body.updateInertiaTensor();
}

void WorldImpl::ApplyGravity(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  bs.useGravity = rb.useGravity;
  bs.body->setGravity(rb.useGravity ? ToBt(appliedGravity) : btVector3(0, 0, 0));
}

// Sweeping uses one sphere at the body's origin, so it is enabled just for the case where
// RebuildBody found a single centred convex shape. Otherwise both values go to zero, which turns
// it off in Bullet.
void WorldImpl::ApplyContinuous(Rigidbody& rb) {
  BodyState& bs = *rb.state_;
  btRigidBody& body = *bs.body;
  const bool wanted = rb.detectionMode_ == Rigidbody::CollisionDetectionMode::Continuous;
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
    // The flag lives in the body state, so the warning can appear again after the body has left
    // and rejoined.
    bs.ccdWarned = true;
  }
  body.setCcdMotionThreshold(0.0f);
  body.setCcdSweptSphereRadius(0.0f);
}

void WorldImpl::Teleport(BodyState& bs, const Pose& pose) {
  btRigidBody& body = *bs.body;
  const btTransform t = MakeTransform(pose.position, pose.rotation);
  body.setWorldTransform(t);
  // Bullet interpolates from this second transform, so leaving it behind would make the jump look
  // like movement.
  body.setInterpolationWorldTransform(t);
  // The world-space inertia depends on the rotation that was just set.
  body.updateInertiaTensor();
  body.activate(true);
  for (Collider* c : bs.triggers) c->state_->object->setWorldTransform(t * c->state_->offset);
  aabbsStale = true;
}

// A collider without a body counts as standing still.
glm::vec3 WorldImpl::StepVelocity(const Collider& c) const {
  const Rigidbody* rb = c.state_ ? c.state_->owner : nullptr;
  return rb && rb->state_ ? rb->state_->stepVelocity : glm::vec3(0.0f);
}

}  // namespace physics_detail
}  // namespace engine
