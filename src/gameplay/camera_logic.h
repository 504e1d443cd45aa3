#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace rolvex {

// One camera placement for a range of screen shapes.
struct CameraPlacement {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  float fov = 60.0f;
};

// Fits the camera to the screen, rolls with the tilt, closes in on the last ball and shakes.
class CameraLogic : public engine::Component {
 public:
  // Set with the scene.
  float translationSpeed = 4.0f;
  glm::vec3 zoomPosition{0.0f};
  CameraPlacement iPad, legacy, hd, ultra;
  CameraPlacement iPadClassic, legacyClassic, hdClassic, ultraClassic;

  void Awake() override;
  void Start() override;
  void Update() override;

  void RotateCamera(float direction);
  engine::Transform* target() const { return TransformOf(targetObject); }
  void SetTarget(engine::Transform* targetTransform);
  void Shake();
  void ShakeEnd();
  void Reset();
  engine::Camera* GetCamera() const { return myCamera.get(); }

  // The placement for a screen of this width over height.
  const CameraPlacement& PlacementFor(float widthOverHeight) const;
  glm::quat targetRotationValue() const { return targetRotation; }
  engine::Transform* zoom() const { return TransformOf(zoomObject); }

 private:
  static engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    return object ? &object->transform() : nullptr;
  }

  engine::Ref<engine::GameObject> myTransform;  // "CameraRotation"
  engine::Ref<engine::Camera> myCamera;
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::GameObject> targetObject;
  engine::Ref<engine::GameObject> zoomObject;
  glm::vec3 zoomOriginalPosition{0.0f};
  glm::vec3 zoomVelocity{0.0f};
  engine::Ref<engine::GameObject> shakeObject;
};

}  // namespace rolvex
