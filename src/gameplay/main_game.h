#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/rendering.h"
#include "gameplay/ball.h"
#include "gameplay/stick_swipe.h"

namespace rolvex {

class BallManager;
class BonusManager;
class CameraLogic;
class ScoreManager;
class SwipeCue;
class Table;

// Prepares each game (theme, ball design, saved totals, tilt and sensitivity) and turns the
// player's swipes, keys and tilt into launches.
class MainGame : public engine::Component {
 public:
  // Set with the scene.
  float xSensitivity = 0.1f;
  float ballStartSensitivity = 1.0f;
  float swipeMaxLength = 0.25f, ipadSwipeMaxLength = 0.25f;
  float swipeMaxTime = 0.6f, ipadSwipeMaxTime = 0.6f;
  float swipeMinTime = 0.08f;
  float swipeMinLength = 0.01f;
  float swipeLengthFactor = 0.5f;
  StickSwipe stickSwipe;  // the controller's flick, tuned with the scene
  std::shared_ptr<engine::Material> tableMaterial, tableBackboardMaterial, wallMaterial, floorMaterial, ballMaterial;
  // The face of the target board, dressed in the theme's board picture.
  std::shared_ptr<engine::Material> targetMaterial;

  static inline bool isTiltEnabled = false;

  // A game scene's set-up: Created is raised in the middle of the creation, after the theme and
  // ball design are applied and before the links are taken (the application flow fills the ledger
  // from the save record then); Started when it starts; Destroyed when it goes.
  static inline engine::Event<MainGame&> Created;
  static inline engine::Event<MainGame&> Started;
  static inline engine::Event<MainGame&> Destroyed;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void TouchBegin(const glm::vec2& inputPosition, int fingerId);
  void TouchEnd(const glm::vec2& inputPosition, int fingerId);
  static bool IsTiltEnabled() { return isTiltEnabled; }
  // The table and ball a new player starts with; the data files dress them by their "default" entries.
  static std::string StandardTableKey();
  static constexpr const char* kStandardBallKey = "Classic";
  // The keys a table theme or a ball design can be chosen by: the standard one, then those of the data files.
  static std::vector<std::string> ThemeKeys();
  static std::vector<std::string> BallDesignKeys();
  static void EnableTilt(bool enabled);
  void SetSensitivityValue(float value) { sensitivityValue = value; }
  float GetSensitivityValue() const { return sensitivityValue; }
  BALL_TRAIL ShowBallTrail() const { return showBallTrail; }
  bool ShowBallRing() const { return showBallRing; }
  void ExitBackend();

  // A preset launch, as the number and letter keys fire them.
  void PresetLaunch(float startX, float xDelta, float force);
  // The preset launch of one of those keys (nothing for another key).
  void FirePresetKey(engine::KeyCode key);
  // Fires the preset launch of a key pressed this frame (read by the game on the desktop only).
  void HandlePresetKeys();
  // The world x of the launch line a screen point picks.
  float LaunchLineFor(const glm::vec2& screenPoint) const;

  const std::string& tableTexture() const { return tableTextureKey; }
  const std::string& ballTexture() const { return ballTextureKey; }
  engine::GameObject* props() const { return propsObject.get(); }
  float keyboardRotationValue() const { return keyboardRotation; }

 private:
  void ApplyTheme(const std::string& key);
  void ApplyBallDesign(const std::string& key);
  void HandleTouches();
  bool PressedOnUi(int fingerId, bool pressing);
  std::set<int> uiFingers;  // fingers that went down on the UI
  void HandleMouse();
  void HandleController();
  void ApplyTilt(float value);
  glm::vec3 WorldAt(const glm::vec2& screen, float depth) const;
  // The swipe's strength before the sensitivity: its length and its speed, weighed.
  float SwipePower(const glm::vec3& b, const glm::vec3& e, float seconds) const;
  void UpdateSwipeCue();

  float swipeSpeedFactor = 0.5f;
  float swipeMaxLengthCorrect = 0.25f, swipeMaxTimeCorrect = 0.6f;
  glm::vec2 touchBeginPos{0.0f, 1000.0f};
  float touchBeginTime = 0.0f, touchEndTime = 0.0f;
  std::int32_t swipeId = 0;
  float sensitivityValue = 0.5f;
  float keyboardRotation = 0.0f;
  BALL_TRAIL showBallTrail = BALL_TRAIL::NONE;
  bool showBallRing = false;
  std::string tableTextureKey, ballTextureKey;
  engine::Ref<engine::GameObject> propsObject;

  engine::Ref<ScoreManager> scoreManager;
  engine::Ref<BallManager> ballManager;
  engine::Ref<engine::Camera> camera;
  engine::Ref<CameraLogic> cameraLogic;
  engine::Ref<BonusManager> bonusManager;
  engine::Ref<Table> table;
  engine::Ref<SwipeCue> swipeCue;
};

}  // namespace rolvex
