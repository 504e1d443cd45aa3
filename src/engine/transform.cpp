/*
 * Keeps the parent and child links of the object tree and converts placements between local and
 * world space. Only local values are stored; world values are worked out by walking up the parents
 * on each call, and world setters turn their argument into local values first. Changes to a local
 * value or the parent raise the version that worldVersion reports.
 */
#include "engine/transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"

namespace engine {

Transform* Transform::Find(const std::string& childName) const {
  auto slash = childName.find('/');
  std::string head = childName.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_.name() == head) {
      if (slash == std::string::npos) return child;
      // Siblings may share a name: if the rest of the path is not under this one, the search goes
      // on. For "a/b" with two children "a", the b under the second is still found.
      if (Transform* deeper = child->Find(childName.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The range is taken after removal, so the index counts positions among the other siblings. Of
  // four children, three remain, and index 3 or more means last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The size still includes this child and is one too high; the clamp brings it down to the end.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Local values stay as they are, so the object may jump in the world. SetParent therefore reads
// the world placement before calling this.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Changed();
  owner_.RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  Changed();
  if (parent_) parent_->children_.push_back(this);
  owner_.RefreshActiveInHierarchy();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale is the product of the scales up the chain, so it is divided back out: world
    // scale 6 under a parent scale of 2 gives local 3. The floor keeps a parent scale of 0 from
    // dividing by zero.
    localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    Changed();
  }
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

glm::mat4 Transform::localToWorldMatrix() const {
  // Read from right to left: scale first, then rotation, then translation. TransformPoint applies
  // the same order.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Points are carried through the chain of placements one level at a time (scale, rotation,
// translation), which is what the product of the matrices does, without building any.
glm::vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
// A component-wise product that takes no account of rotations between the levels.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}
void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse has to stand on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  glm::vec3 p = local;
  // With scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0) before
  // the next parent is applied.
  for (const Transform* t = this; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  return p;
}
// Each placement undone in turn from the root down: a rotation is undone by its conjugate (the
// transpose of its matrix), so no 4x4 inverse is needed.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // The steps of TransformPoint in reverse: 7 minus 5 is 2, and divided by scale 2 gives 1 again.
  return (glm::conjugate(localRotation_) * (p - localPosition_)) / localScale_;
}
// Position and scale are left out, so a direction keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
void Transform::Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns the object about its own axes rather than its parent's.
  SetLocalRotation(localRotation_ * glm::quat(glm::radians(eulerDegrees)));
}

// A transform counts as a child of itself, since the walk starts here.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace engine
