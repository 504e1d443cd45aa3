/*
 * Places the camera for the screen's shape at the start, then zooms, tilts and shakes the view
 * during play. The placement goes to one scene object, zoom and tilt to a second and the shake to
 * a third, so they do not overwrite each other. SetTarget and RotateCamera only store a goal;
 * Update brings the zoom object closer to it each frame while the game state is GAME.
 */
#include "gameplay/camera_logic.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "state/edition.h"
#include "state/screen_scale.h"
#include "state/game_state_manager.h"
#include "gameplay/maths.h"
#include "gameplay/screen_shape.h"

namespace rolvex {

void CameraLogic::Awake() {
  myTransform = engine::GameObject::Find("CameraRotation");
  targetRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  zoomObject = engine::GameObject::Find("Zoom");
  // The rest position is read once here; Update returns to it when there is no target, and Reset
  // jumps to it.
  if (zoomObject) zoomOriginalPosition = zoomObject->transform().position();
  myCamera = GetComponent<engine::Camera>();
  shakeObject = engine::GameObject::Find("Shake");
  if (engine::GameObject* shake = shakeObject.get()) {
    // The shake animation's data ends with "ShakeEnd" on its own object.
    auto* receiver = shake->AddComponent<engine::Component>();
    receiver->RegisterMessage("ShakeEnd", [this](const std::string&) { ShakeEnd(); });
  }
  targetObject.reset();
}

const CameraPlacement& CameraLogic::PlacementFor(float widthOverHeight) const {
  const bool classic = Edition::isClassic;
  switch (ScreenShapeOf(widthOverHeight)) {
    case ScreenShape::IPad: return classic ? iPadClassic : iPad;
    case ScreenShape::Legacy: return classic ? legacyClassic : legacy;
    case ScreenShape::Hd: return classic ? hdClassic : hd;
    case ScreenShape::Ultra: break;
  }
  return classic ? ultraClassic : ultra;
}

void CameraLogic::Start() {
  engine::Camera* camera = myCamera.get();
  const engine::Rect safe = engine::Screen::safeArea();
  const float screenW = static_cast<float>(engine::Screen::width());
  const float screenH = static_cast<float>(engine::Screen::height());
  if (camera && safe.height < screenH && screenW > 0 && screenH > 0) {
    // Half of the height outside the safe area is added back: a screen 2000 high with 1900 safe
    // gives (1900 + 50) / 2000 = 0.975.
    camera->rect = engine::Rect{camera->rect.x, -0.006f, safe.width / screenW,
                                (safe.height + (screenH - safe.height) * 0.5f) / screenH};
  }
  const CameraPlacement& placement = PlacementFor(ScreenScale::screenWidthOverHeight);
  if (engine::GameObject* rotation = myTransform.get()) {
    rotation->transform().SetLocalPosition(placement.position);
    rotation->transform().SetLocalEulerAngles(placement.rotation);
  }
  if (camera) camera->fieldOfView = placement.fov;
}

void CameraLogic::Update() {
  if (GameStateManager::GetGameState() != GAME_STATE::GAME) return;
  engine::GameObject* zoomGo = zoomObject.get();
  if (!zoomGo) return;
  engine::Transform& z = zoomGo->transform();
  // Only whether a target is set matters here, not where it is; it selects the goal and a
  // smoothing time of 0.04 instead of 0.2.
  const bool following = static_cast<bool>(targetObject);
  const glm::vec3 goal = following ? zoomPosition : zoomOriginalPosition;
  z.SetPosition(MathS::SmoothDamp(z.position(), goal, zoomVelocity, following ? 0.04f : 0.2f, engine::Time::deltaTime()));
  const float scale = engine::Time::timeScale();
  if (scale > 0.0f) {
    // Dividing by the time scale enlarges the step in slow motion: 0.05 at scale 0.5 becomes 0.1.
    // The test above keeps a scale of 0 out of the division, and the clamp stops the blend from
    // passing the goal.
    const float f = std::clamp(translationSpeed * engine::Time::smoothDeltaTime() / scale, 0.0f, 1.0f);
    const glm::quat current = z.rotation();
    glm::quat goalRotation = targetRotation;
    // Blend along the shorter way.
    if (glm::dot(current, goalRotation) < 0.0f) goalRotation = -goalRotation;
    z.SetRotation(glm::normalize(current * (1.0f - f) + goalRotation * f));
  }
}

void CameraLogic::RotateCamera(float direction) {
  // A direction of 0.5 gives 0.1; from 1.25 on the value stays at 0.25, and directions smaller
  // than 0.1 either way end as 0.
  float zr = std::clamp(direction * 0.2f, -0.25f, 0.25f);
  if (zr > -0.02f && zr < 0.02f) zr = 0.0f;
  targetRotation = glm::quat(1.0f, 0.0f, 0.0f, zr);  // (w, x, y, z): normalised by the blend
}

void CameraLogic::SetTarget(engine::Transform* targetTransform) {
  targetObject = targetTransform ? &targetTransform->gameObject() : nullptr;
}

void CameraLogic::Shake() {
  if (engine::GameObject* shake = shakeObject.get()) engine::Tween::Play(*shake, "Shake");
}

void CameraLogic::ShakeEnd() {
  if (engine::GameObject* shake = shakeObject.get()) shake->transform().SetLocalPosition(glm::vec3(0.0f));
}

void CameraLogic::Reset() {
  if (engine::GameObject* zoomGo = zoomObject.get()) zoomGo->transform().SetPosition(zoomOriginalPosition);
  // Without this, SmoothDamp would carry on the old movement. A target that is still set draws the
  // zoom away again at the next Update.
  zoomVelocity = glm::vec3(0.0f);
}

}  // namespace rolvex
