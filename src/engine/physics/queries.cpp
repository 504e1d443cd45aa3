/*
 * Casts rays into the Bullet world and turns the closest hit back into an engine collider. Raycast
 * first brings pending changes and bounds up to date, then runs the ray through RayCallback, which
 * filters triggers and remembers the part and index of the hit. ColliderOfRayHit uses those two
 * numbers to find the collider.
 */
#include "engine/physics/world_impl.h"

#include "engine/game_object.h"

namespace engine {
namespace physics_detail {

// ---- queries ----

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}

  // The base filters by group and mask. An object without contact response counts as a trigger and
  // passes only when asked for.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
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
  // Bullet reports a convex child of a compound as part -1 with the child's index, so index 2 of
  // three children gives the third. Other hits fall back to the shape's own pointer, then to the
  // object's.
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
  // The negated tests also turn NaN away. Every false return leaves out untouched.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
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
  // The fraction runs along the capped ray, whatever the length of direction: direction (0, 0, 2),
  // maxDistance 10 and fraction 0.25 give 2.5.
  out.distance = callback.m_closestHitFraction * reach;
  out.collider = collider;
  out.rigidbody = collider->state_->owner;
  out.gameObject = &collider->gameObject();
  return true;
}

}  // namespace physics_detail
}  // namespace engine
