#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform* Find(const std::string& childName) const;  // direct children, then "a/b" paths
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // worldPositionStays keeps the world placement; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    Changed();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Changed();
  }
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 forward() const;  // +z of the object in world space
  glm::vec3 up() const;
  glm::vec3 right() const;
  void Translate(const glm::vec3& delta);  // world space
  void Rotate(const glm::vec3& eulerDegrees);  // local space

  bool IsChildOf(const Transform& other) const;

  // Grows whenever this transform or one above it changes (a local value or the parent), so the
  // world placement can only differ from one seen earlier if this differs from what was seen with
  // it. Cheaper to ask than the placement itself: what rarely moves (the table) is skipped by it.
  std::uint64_t worldVersion() const {
    std::uint64_t latest = version_;
    for (const Transform* t = parent_; t; t = t->parent_) latest = latest > t->version_ ? latest : t->version_;
    return latest;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  void Changed() { version_ = ++lastVersion_; }

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = ++lastVersion_;
  // Shared by every transform, so a change anywhere gives a number no earlier change had.
  static inline std::uint64_t lastVersion_ = 0;
};

}  // namespace engine
