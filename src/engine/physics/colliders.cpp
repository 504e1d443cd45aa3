/*
 * Turns collider settings into Bullet shapes and tells the world when they change. Setters store
 * the value and mark the collider dirty; the world later calls BuildShape with the object's scale,
 * which is baked into the shape, and a null result means the collider takes no part in the
 * simulation. Mesh colliders go through a small cache keyed by their scaled corners, so equal
 * meshes share triangle data, search tree and edge data while each keeps its own shape object.
 */
#include "engine/physics/world_impl.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <spdlog/spdlog.h>

#include "engine/game_object.h"

namespace engine {
namespace physics_detail {
namespace {

// The mesh parts used last stay here after their shapes are gone, so a scene that is built again
// (every new game builds the table again) reuses its meshes instead of rebuilding them.
class MeshPartsCache {
 public:
  // Compares the full corner list, so the same mesh at another scale is a different entry. A hit
  // moves to the front, which makes the back the least recently used one. The pointer is copied
  // before the erase, since the erase invalidates the iterator.
  std::shared_ptr<MeshParts> Find(const std::vector<float>& corners) {
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
      if ((*it)->corners != corners) continue;
      std::shared_ptr<MeshParts> found = *it;
      recent_.erase(it);
      recent_.insert(recent_.begin(), found);
      return found;
    }
    return nullptr;
  }
  // Does not look for duplicates, so it belongs after a Find that missed. With four entries kept,
  // a fifth pushes out the last; its parts stay alive as long as some shape data still shares
  // them.
  void Add(std::shared_ptr<MeshParts> parts) {
    recent_.insert(recent_.begin(), std::move(parts));
    if (recent_.size() > kKept) recent_.pop_back();
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::vector<std::shared_ptr<MeshParts>> recent_;  // most recently used first
};

MeshPartsCache& MeshCache() {
  static MeshPartsCache cache;
  return cache;
}

}  // namespace
}  // namespace physics_detail

using physics_detail::MeshParts;
using physics_detail::ShapeData;
using physics_detail::ToBt;
using physics_detail::ToGlm;

// ---- Collider ----

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->LeaveCollider(*this);
}

void Collider::OnEnable() { Physics::world().impl_->JoinCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->LeaveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // False keeps the existing shape: a trigger differs in how it is placed in the world, not in its
  // geometry.
  if (world_) world_->MarkColliderDirty(*this, false);
}

void Collider::SetCenter(const glm::vec3& value) {
  center = value;
  // The centre goes into the placement transform rather than into the shape, so no new shape is
  // needed.
  if (world_) world_->MarkColliderDirty(*this, false);
}

void Collider::Refresh() {
  if (world_) world_->MarkColliderDirty(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The owner found by the last placement is valid only while the collider is clean and placed; it
  // is null for a collider that stands alone. Otherwise the hierarchy is searched upwards,
  // starting at the collider's own object.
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
  const float r = radius * physics_detail::MaxAbs(scale);
  // Written as a negated comparison so that a NaN radius is rejected too.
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
  const glm::vec3 half = 0.5f * glm::abs(size * scale);
  const float smallest = std::min({half.x, half.y, half.z});
  if (!(smallest >= physics_detail::kMinExtent)) {
    spdlog::warn("Box collider on '{}' has no size", name());
    return nullptr;
  }
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the box, so the outer size stays the same. Tying it to the
  // smallest half extent keeps it from filling a thin box: size (2, 1, 4) at scale 1 gives halves
  // (1, 0.5, 2) and a margin of at most 0.1.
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
  // A cylinder cannot be elliptic, so the larger of the x and z scales sets the radius. Radius 0.5
  // and height 2 at scale (1, 3, 2) give r = 1 and halfHeight = 3, hence an inner radius of 1.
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
  // Nine floats per accepted triangle, already scaled; this list is both the input of the mesh and
  // the key of the cache.
  std::vector<float> corners;
  corners.reserve(indices.size() * 3);
  std::size_t skipped = indices.size() % 3;
  // Adding to i instead of subtracting from the unsigned size keeps an empty index list from
  // wrapping round. One or two leftover indices do not form a triangle.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      ++skipped;
      continue;
    }
    const btVector3 v0 = ToBt(vertices[a] * scale);
    const btVector3 v1 = ToBt(vertices[b] * scale);
    const btVector3 v2 = ToBt(vertices[c] * scale);
    // The cross product is twice the triangle's area, so this drops triangles of about 5e-7 square
    // units or less, which have no dependable normal.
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
  // Must be read before meshParts is filled below, because later steps depend on whether the parts
  // came from the cache.
  const bool cached = data->meshParts != nullptr;
  if (!cached) {
    auto parts = std::make_shared<MeshParts>();
    parts->mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < corners.size(); i += 9) {
      const float* f = &corners[i];
      parts->mesh->addTriangle(btVector3(f[0], f[1], f[2]), btVector3(f[3], f[4], f[5]),
                               btVector3(f[6], f[7], f[8]), false);
    }
    // The corners move into the parts as their cache key; the local vector must not be used after
    // this.
    parts->corners = std::move(corners);
    data->meshParts = parts;
  }
  MeshParts& parts = *data->meshParts;
  // The shape itself is cheap and carries this collider in its user pointer, so it is never shared.
  // Its bounds are the mesh's: the first shape of the mesh measures them (a walk over every
  // triangle per axis) and hands them on to the later ones.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(parts.mesh.get(), true, false);
  if (!cached) {
    parts.mesh->setPremadeAabb(shape->getLocalAabbMin(), shape->getLocalAabbMax());
    parts.bvh = std::make_unique<btOptimizedBvh>();
    parts.bvh->build(parts.mesh.get(), true, shape->getLocalAabbMin(), shape->getLocalAabbMax());
  }
  // The shape was created without a tree of its own, so it borrows the one in the parts. This has
  // to come before the edge data is generated, since that walks the triangles through the tree.
  shape->setOptimizedBvh(parts.bvh.get());
  if (cached) {
    shape->setTriangleInfoMap(&parts.triangleInfo);
  } else {
    // Also attaches the map to the shape, which the cached branch does by hand.
    btGenerateInternalEdgeInfo(shape.get(), &parts.triangleInfo);
    physics_detail::MeshCache().Add(data->meshParts);
  }
  data->shape = std::move(shape);
  return data;
}

}  // namespace engine
