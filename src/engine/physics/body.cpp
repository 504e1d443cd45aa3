/*
 * Gives callers one interface to a physics body whether or not it is being simulated. Without
 * state_, velocities rest in the pending fields and moves go straight to the transform; once
 * JoinBody has made the state, calls reach the Bullet body or leave a target in the state.
 * LeaveBody copies the velocities back into the pending fields and JoinBody reads them again, so
 * motion survives a disable and enable.
 */
#include "engine/physics/world_impl.h"

#include "engine/game_object.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

// ---- Rigidbody ----

Rigidbody::Rigidbody() = default;

// LeaveBody clears world_, so this does nothing when OnDisable has already run.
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

// The two force modes feed Bullet's accumulator and act during the step, while the other two
// change the velocity at once. With mass 2, an impulse of 10 adds 5 to the velocity and an
// acceleration of 10 becomes a force of 20.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!state_ || isKinematic) return;
  btRigidBody& body = *state_->body;
  const float m = std::max(mass, physics_detail::kMinMass);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBt(force * m));
      break;
    case ForceMode::Impulse:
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
      if (std::fabs(inverseInertia.determinant()) < 1e-12f) return;
      // Torque is inertia times angular acceleration, and Bullet holds the inverse inertia, so it
      // is inverted back here.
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
  // A body taken out of the world waits for RebuildBody, which reads the transform, so the
  // transform is the valid pose until then.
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
  // Nothing moves yet: the target is stored, and a second call before it is used replaces the
  // first.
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
  // A dirty or removed body is skipped because RebuildBody ends with ApplyContinuous and picks up
  // the new mode there.
  if (world_ && state_ && state_->inWorld && !state_->dirty) world_->ApplyContinuous(*this);
}

void Rigidbody::Sleep() {
  if (!state_ || !state_->inWorld) return;
  btRigidBody& body = *state_->body;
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
