/*
 * Dresses the table and ball from two JSON data files as the scene wakes, then each frame turns
 * touches, mouse, keys, stick and tilt into calls on the ball manager. A press records its point,
 * time and finger and places the launch line; the lift of that same finger measures the swipe in
 * world space and launches, or pushes a ball already on the ramp. The swipe cue repeats that
 * measurement every frame for an unfinished swipe, so both paths must use the same formula. The
 * materials are shared, so teardown takes their textures off again.
 */
#include "gameplay/main_game.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/json_text.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "state/edition.h"
#include "state/game_state_manager.h"
#include "state/screen_scale.h"
#include "state/select_sound.h"
#include "gameplay/ball_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/camera_logic.h"
#include "gameplay/score_manager.h"
#include "gameplay/swipe_cue.h"
#include "gameplay/table.h"
#include "online/analytics.h"
#include "persistence/player_prefs_manager.h"
#include "persistence/pref_keys.h"
#include "platform/platform.h"
#include "platform/preference_store.h"

namespace rolvex {

namespace {
// Each file is parsed once. A missing or invalid file is cached as an empty object, so its error
// is logged once and callers simply find no entries. The returned reference survives later loads
// because map nodes do not move.
const nlohmann::json& DataFile(const char* path) {
  auto& cache = engine::Engine::Get().Service<std::map<std::string, nlohmann::json>>();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  nlohmann::json data = nlohmann::json::object();
  if (auto asset = engine::Resources::Load<engine::TextAsset>(path)) {
    nlohmann::json parsed = engine::ParseJson(asset->text);
    if (parsed.is_discarded()) {
      spdlog::error("{} is not valid JSON or nests too deep", path);
    } else {
      data = std::move(parsed);
    }
  } else {
    spdlog::error("{} is missing", path);
  }
  return cache.emplace(path, std::move(data)).first->second;
}

// The texture at a resource path; when the picture is not there, a texture that only knows its
// path, so the material still names what it should show.
std::shared_ptr<engine::Texture> TextureAt(const std::string& path) {
  if (auto texture = engine::Resources::Load<engine::Texture>(path)) return texture;
  spdlog::debug("Texture {} is not available", path);
  auto placeholder = std::make_shared<engine::Texture>();
  placeholder->path = path;
  return placeholder;
}

// Anything but a two-element array, including the null of an absent entry, gives the fallback. The
// two elements must be numbers, as get<float>() throws on other types.
glm::vec2 Vec2(const nlohmann::json& j, glm::vec2 fallback) {
  return j.is_array() && j.size() == 2 ? glm::vec2(j[0].get<float>(), j[1].get<float>()) : fallback;
}

// An unknown or empty name means no trail.
BALL_TRAIL TrailFromName(const std::string& name) {
  if (name == "EXCLUSIVE") return BALL_TRAIL::EXCLUSIVE;
  if (name == "EXCLUSIVE_APPLE") return BALL_TRAIL::EXCLUSIVE_APPLE;
  if (name == "EXCLUSIVE_MELON") return BALL_TRAIL::EXCLUSIVE_MELON;
  if (name == "EXCLUSIVE_ORANGE") return BALL_TRAIL::EXCLUSIVE_ORANGE;
  return BALL_TRAIL::NONE;
}

// Both ends of a swipe are projected at this one depth, in the cue and at the lift, so their
// distance can be compared with the swipe length settings.
constexpr float kSwipeDepth = 1.56f;
// The mouse borrows a finger id and so shares the touch path.
constexpr int kMouseFinger = 0;

}  // namespace

void MainGame::Awake() {
  ScoreManager::ResetScore();
  showBallTrail = BALL_TRAIL::NONE;
  showBallRing = false;
  tableTextureKey = PlayerPrefsManager::GetSafeString(prefkeys::kTableTexture);
  // White first: only a theme with a wallTint sets a colour, so an earlier theme's tint would
  // otherwise stay on the shared material.
  if (wallMaterial) wallMaterial->SetColor(glm::vec4(1.0f));
  if (floorMaterial) floorMaterial->SetColor(glm::vec4(1.0f));
  ApplyTheme(tableTextureKey);
  ballTextureKey = PlayerPrefsManager::GetSafeString(prefkeys::kBallTexture);
  ApplyBallDesign(ballTextureKey);
  // The application flow fills the ledger's totals from the save record here.
  Created.Invoke(*this);

  // Each of these links may stay empty when the scene lacks the object, so every use tests it
  // first.
  scoreManager = engine::FindComponent<ScoreManager>("GameEngine");
  ballManager = engine::FindComponent<BallManager>("BallManager");
  camera = engine::FindComponent<engine::Camera>("Main Camera");
  cameraLogic = engine::FindComponent<CameraLogic>("Main Camera");
  bonusManager = engine::FindComponent<BonusManager>("BonusManager");
  table = engine::FindComponent<Table>("Table");
  swipeCue = engine::FindComponent<SwipeCue>("SwipeCue");
  // A start y of 1000 stands for no swipe; UpdateSwipeCue draws only for a start below 999.
  touchBeginPos = glm::vec2(0.0f, 1000.0f);
  // The speed and length weights add up to 1.
  swipeSpeedFactor = 1.0f - swipeLengthFactor;
  const bool largeScreen = ScreenScale::xScaleFactor > 1.0f;
  swipeMaxLengthCorrect = largeScreen ? ipadSwipeMaxLength : swipeMaxLength;
  swipeMaxTimeCorrect = largeScreen ? ipadSwipeMaxTime : swipeMaxTime;

  auto& prefs = platform::Platform::prefs();
  // The preference stores "disabled", the reverse of isTiltEnabled. A first run writes 1, so tilt
  // begins switched off.
  if (!prefs.HasKey(prefkeys::kTiltDisabled)) {
    const platform::WritingDefaults defaults(prefs);
    prefs.SetInt(prefkeys::kTiltDisabled, 1);
  }
  isTiltEnabled = prefs.GetInt(prefkeys::kTiltDisabled) == 0;
  keyboardRotation = 0.0f;
}

void MainGame::Start() {
  Started.Invoke(*this);
  auto& prefs = platform::Platform::prefs();
  // A first run gets 0.5, which makes the force factor in TouchEnd 0.5 * 0.5 + 0.6 = 0.85.
  if (!prefs.HasKey(prefkeys::kSensitivity)) {
    const platform::WritingDefaults defaults(prefs);
    prefs.SetFloat(prefkeys::kSensitivity, 0.5f);
  }
  sensitivityValue = prefs.GetFloat(prefkeys::kSensitivity);
  const char* edition = Edition::isClassic ? "RXB" : "RXAE";
  if (platform::Platform::IsAndroid()) Analytics::TrackScreen(std::string("[Android] ") + edition + " - StartGame");
  if (platform::Platform::IsIPhone()) Analytics::TrackScreen(std::string("[iOS] ") + edition + " - StartGame");
}

// Listeners hear Destroyed while the materials and links are still in place; ExitBackend then
// drops them.
void MainGame::OnDestroy() {
  Destroyed.Invoke(*this);
  ExitBackend();
}

// Starts from the "default" entry and lets a theme with the key replace it; the last match wins.
// An unknown key therefore gets the default look, and with no default either, the materials stay
// as they are.
void MainGame::ApplyTheme(const std::string& key) {
  const nlohmann::json& data = DataFile("GameData/table_themes");
  const nlohmann::json* theme = data.contains("default") ? &data["default"] : nullptr;
  if (data.contains("themes")) {
    for (const auto& t : data["themes"]) {
      if (t.value("key", "") == key) theme = &t;
    }
  }
  if (!theme) return;
  const std::string folder = theme->value("folder", "");
  // The theme's folder goes in front of these picture names, while lightmap and decoration entries
  // are used as full paths. A field the theme lacks leaves that texture unchanged.
  auto set = [&](const std::shared_ptr<engine::Material>& material, const char* field, const char* property) {
    if (material && theme->contains(field)) material->SetTexture(property, TextureAt(folder + (*theme)[field].get<std::string>()));
  };
  set(tableMaterial, "cabinet", "_MainTex");
  set(tableBackboardMaterial, "backboard", "_MainTex");
  set(targetMaterial, "board", "_MainTex");
  set(wallMaterial, "wall", "_MainTex");
  set(floorMaterial, "floor", "_MainTex");
  if (theme->contains("lightmapWall") && wallMaterial)
    wallMaterial->SetTexture("_LightMap", TextureAt((*theme)["lightmapWall"].get<std::string>()));
  if (theme->contains("lightmapFloor") && floorMaterial)
    floorMaterial->SetTexture("_LightMap", TextureAt((*theme)["lightmapFloor"].get<std::string>()));
  // The instance is remembered in propsObject so that ExitBackend can destroy it.
  if (theme->contains("decoration")) {
    propsObject = engine::Prefabs::Instantiate((*theme)["decoration"].get<std::string>(), glm::vec3(0.0f),
                                               glm::quat(1, 0, 0, 0), &transform());
  }
  // Tiling is looked up in steps: for the wall the theme's own value, then the file's shared
  // "tiling", then the literal here; the floor skips the first step. With keepTiling the
  // material's present tiling stands.
  if (!theme->value("keepTiling", false)) {
    const nlohmann::json& tiling = data.contains("tiling") ? data["tiling"] : nlohmann::json::object();
    if (floorMaterial) floorMaterial->SetTextureScale("_MainTex", Vec2(tiling.value("floorScale", nlohmann::json()), {6, 4}));
    if (wallMaterial) {
      wallMaterial->SetTextureScale(
          "_MainTex", Vec2(theme->value("wallScale", tiling.value("wallScale", nlohmann::json())), {2, 1}));
      wallMaterial->SetTextureOffset(
          "_MainTex", Vec2(theme->value("wallOffset", tiling.value("wallOffset", nlohmann::json())), {0, 0}));
    }
  }
  // Needs four numbers, red, green, blue and alpha.
  if (theme->contains("wallTint") && wallMaterial) {
    const auto& c = (*theme)["wallTint"];
    wallMaterial->SetColor(glm::vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()));
  }
  if (theme->contains("hideObject")) {
    if (engine::GameObject* hidden = engine::GameObject::Find((*theme)["hideObject"].get<std::string>()))
      hidden->SetActive(false);
  }
}

namespace {
// The standard key comes first and file order follows. Malformed entries are skipped and repeats
// dropped, so a file that also lists the standard key does not show it twice.
std::vector<std::string> KeysOf(const char* path, const char* list, std::string standard) {
  std::vector<std::string> keys{std::move(standard)};
  const nlohmann::json& data = DataFile(path);
  if (!data.contains(list) || !data[list].is_array()) return keys;
  for (const auto& entry : data[list]) {
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) continue;
    std::string key = entry["key"].get<std::string>();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}
}  // namespace

std::string MainGame::StandardTableKey() { return Edition::isClassic ? "Sports" : "Anniversary"; }

std::vector<std::string> MainGame::ThemeKeys() { return KeysOf("GameData/table_themes", "themes", StandardTableKey()); }

std::vector<std::string> MainGame::BallDesignKeys() {
  return KeysOf("GameData/ball_designs", "designs", kStandardBallKey);
}

// A design without a texture keeps the default one. An unknown key also leaves trail and ring as
// they were, which is why Awake clears both before calling this.
void MainGame::ApplyBallDesign(const std::string& key) {
  const nlohmann::json& data = DataFile("GameData/ball_designs");
  std::string texture = data.contains("default") ? data["default"].value("texture", "") : std::string();
  if (data.contains("designs")) {
    for (const auto& d : data["designs"]) {
      if (d.value("key", "") != key) continue;
      texture = d.value("texture", texture);
      showBallTrail = TrailFromName(d.value("trail", ""));
      showBallRing = d.value("ring", false);
    }
  }
  if (ballMaterial && !texture.empty()) ballMaterial->SetTexture("_MainTex", TextureAt(texture));
}

// Writes the reversed preference and the live flag together, so the change counts from the next
// frame and after a restart.
void MainGame::EnableTilt(bool enabled) {
  platform::Platform::prefs().SetInt(prefkeys::kTiltDisabled, enabled ? 0 : 1);
  isTiltEnabled = enabled;
}

// Without a camera the screen point itself comes back, in screen units.
glm::vec3 MainGame::WorldAt(const glm::vec2& screen, float depth) const {
  engine::Camera* cam = camera.get();
  return cam ? cam->ScreenToWorldPoint(glm::vec3(screen, depth)) : glm::vec3(screen, depth);
}

float MainGame::LaunchLineFor(const glm::vec2& screenPoint) const {
  engine::Camera* cam = camera.get();
  const float depth = cam ? cam->transform().position().z : 0.0f;
  return WorldAt(screenPoint, depth).x * ballStartSensitivity;
}

// The newest press takes over the swipe: swipeId changes, and TouchEnd then ignores the earlier
// finger's lift. Calling this again for a held finger restarts its point and time.
void MainGame::TouchBegin(const glm::vec2& inputPosition, int fingerId) {
  touchBeginPos = inputPosition;
  touchBeginTime = static_cast<float>(engine::Time::time());
  if (BallManager* balls = ballManager.get()) balls->SetBallStartPosition(LaunchLineFor(inputPosition));
  swipeId = fingerId;
}

// With the default settings, a swipe of 0.125 in 0.34 s has length part 0.125 / 0.25 = 0.5 and
// speed part 1 - 0.26 / 0.52 = 0.5, so the power is 0.5. Length is capped at 1, but a swipe
// quicker than swipeMinTime takes the speed part above 1. The maximum time must differ from
// swipeMinTime, or this divides by zero.
float MainGame::SwipePower(const glm::vec3& b, const glm::vec3& e, float seconds) const {
  const float lengthPart = std::clamp(glm::length(e - b) / swipeMaxLengthCorrect, 0.0f, 1.0f);
  const float speedPart = std::max(0.0f, 1.0f - (seconds - swipeMinTime) / (swipeMaxTimeCorrect - swipeMinTime));
  return speedPart * swipeSpeedFactor + lengthPart * swipeLengthFactor;
}

void MainGame::UpdateSwipeCue() {
  SwipeCue* cue = swipeCue.get();
  if (!cue) return;
  BallManager* balls = ballManager.get();
  Ball* waiting = nullptr;
  if (balls) {
    // If several balls are waiting, the last in the list is used.
    for (const auto& ref : balls->allBalls()) {
      if (Ball* ball = ref.get(); ball && ball->IsWaiting()) waiting = ball;
    }
  }
  std::optional<glm::vec2> pointer;
  if (touchBeginPos.y < 999.0f && waiting && GameStateManager::GetGameState() == GAME_STATE::GAME) {
    if (platform::Platform::IsMobile()) {
      for (const engine::Touch& touch : engine::Input::touches()) {
        // Only the finger that owns the swipe counts, and not in the frame it lifts, when TouchEnd
        // deals with it.
        if (touch.fingerId == swipeId && touch.phase != engine::TouchPhase::Ended) pointer = touch.position;
      }
    } else if (engine::Input::GetMouseButton(0)) {
      pointer = glm::vec2(engine::Input::mousePosition());
    }
  }
  if (!pointer) {
    if (cue->shown()) cue->Hide();
    return;
  }
  // What the swipe so far would launch, were the finger lifted now.
  glm::vec3 b = WorldAt(touchBeginPos, kSwipeDepth), e = WorldAt(*pointer, kSwipeDepth);
  // Tested before the scaling below, as TouchEnd does, so the cue appears for just those swipes
  // that would launch.
  if (e.y - b.y <= swipeMinLength) {
    cue->Hide();
    return;
  }
  if (ScreenScale::xScaleFactor > 1.0f) {
    b *= ScreenScale::xScaleFactor;
    e *= ScreenScale::xScaleFactor;
  }
  const float power = SwipePower(b, e, static_cast<float>(engine::Time::time()) - touchBeginTime);
  // Must stay equal to the force in TouchEnd. The aim help is random and applied only at the lift,
  // so the cue shows the swipe without it. balls cannot be null here, because waiting was found
  // through it.
  const float force = balls->sensitivityFactor * power * (0.5f * sensitivityValue + 0.6f);
  cue->Show(waiting->GetPosition(), (e.x - b.x) * xSensitivity, force);
}

void MainGame::TouchEnd(const glm::vec2& inputPosition, int fingerId) {
  if (fingerId != swipeId) return;
  BallManager* balls = ballManager.get();
  glm::vec3 b = WorldAt(touchBeginPos, kSwipeDepth);
  glm::vec3 e = WorldAt(inputPosition, kSwipeDepth);
  // Taken before the scaling, so swipeMinLength means the same on every screen.
  const float dy = e.y - b.y;
  // Captures b and e by reference: it is called after the scaling and so measures the scaled
  // points.
  auto strength = [&]() {
    touchEndTime = static_cast<float>(engine::Time::time());
    return SwipePower(b, e, touchEndTime - touchBeginTime);
  };
  if (ScreenScale::xScaleFactor > 1.0f) {
    // The strength and the sideways part are measured on the scaled points.
    b *= ScreenScale::xScaleFactor;
    e *= ScreenScale::xScaleFactor;
  }
  // Upward beyond the minimum launches, downward pushes a ball on the ramp, and a tiny upward move
  // does neither.
  if (dy > swipeMinLength && balls) {
    const float power = strength();
    float xDelta = (e.x - b.x) * xSensitivity;
    // Sensitivity from 0 to 1 scales the force by 0.6 to 1.1. At 0.5, a power of 0.85 with a
    // sensitivityFactor of 1 gives 0.7225, inside the aim help's band.
    float force = balls->sensitivityFactor * power * (0.5f * sensitivityValue + 0.6f);
    // Aim help: a swipe close to a good line is pulled part of the way onto it.
    const float r = engine::Random::Range(0.0f, 1.0f) < 0.2f ? engine::Random::Range(0.95f, 1.0f)
                                                              : engine::Random::Range(0.1f, 1.0f);
    // The launch line chosen at touch-down. It selects the good line to aim for, and r is the
    // share of the way to move there, nearly all of it one time in five.
    const float s = balls->GetBallStartPosition();
    if (force > 0.68f && force < 0.76f) {
      // Moves start, sideways part and force by the same share r. With r = 0.5, a start of -0.13,
      // xDelta 0.1 and force 0.70 become -0.11, 0.0835 and 0.71; with r = 1 they land exactly on
      // -0.09, 0.067 and 0.72.
      auto pull = [&](float newStart, float targetX, float targetForce) {
        balls->SetBallStartPosition(newStart);
        xDelta -= r * (xDelta - targetX);
        force -= r * (force - targetForce);
      };
      // A start well to one side is helped only when the swipe crosses towards the other; the two
      // side cases mirror each other.
      if (s < -0.067f) {
        if (xDelta > 0.045f && xDelta < 0.115f) pull(s - r * (s + 0.09f), 0.067f, 0.72f);
      } else if (s > 0.067f) {
        if (xDelta > -0.115f && xDelta < -0.045f) pull(s - r * (s - 0.09f), -0.067f, 0.72f);
      } else if (xDelta > -0.0575f && xDelta < -0.0225f) {
        // A central start is drawn towards 0: with r = 0.5, 0.04 becomes 0.02. A nearly straight
        // swipe, within 0.0225 either way, gets no help.
        pull((1.0f - r) * s, -0.05f, 0.72f);
      } else if (xDelta > 0.0225f && xDelta < 0.0575f) {
        pull((1.0f - r) * s, 0.05f, 0.72f);
      }
    }
    balls->LaunchNextBall(xDelta, force);
  } else if (dy < 0.0f && balls) {
    if (Ball* onRamp = balls->GetBallOnRamp()) {
      const float power = strength();
      const float k = 0.85f * balls->sensitivityFactor * power;
      const float dx = e.x - b.x;
      // Cubing dx keeps its sign and flattens small slips: 0.2 pushes eight times as hard sideways
      // as 0.1.
      onRamp->ApplyForce({k * dx * dx * dx * xSensitivity, 0.0f, k});
    }
  }
  // Back to the no-swipe mark, which also makes the cue hide.
  touchBeginPos = glm::vec2(0.0f, 1000.0f);
}

// Takes its values as given, with no sensitivity or aim help. The start is set before the launch,
// the same order a swipe follows.
void MainGame::PresetLaunch(float startX, float xDelta, float force) {
  BallManager* balls = ballManager.get();
  if (!balls) return;
  balls->SetBallStartPosition(startX);
  balls->LaunchNextBall(xDelta, force);
}

// Keys pressed in the same frame each fire, in the order listed.
void MainGame::HandlePresetKeys() {
  using engine::KeyCode;
  for (KeyCode key : {KeyCode::W, KeyCode::Q, KeyCode::E, KeyCode::S, KeyCode::X, KeyCode::Alpha1, KeyCode::Alpha2,
                      KeyCode::Alpha3}) {
    if (engine::Input::GetKeyDown(key)) FirePresetKey(key);
  }
}

void MainGame::FirePresetKey(engine::KeyCode key) {
  using engine::KeyCode;
  auto v = [] { return engine::Random::Range(0.0f, 1.0f); };
  switch (key) {
    case KeyCode::W: PresetLaunch(0.0f, 0.0f, 0.69f); break;
    case KeyCode::Q: PresetLaunch(-0.13f, 0.078f, 0.71f); break;
    case KeyCode::E: PresetLaunch(0.13f, -0.078f, 0.71f); break;
    case KeyCode::S: PresetLaunch(0.0f, 0.0f, 0.63f); break;
    case KeyCode::X: PresetLaunch(0.0f, 0.0f, 0.581f); break;
    case KeyCode::Alpha1: {
      // Drawn into a local because C++ leaves the order of argument evaluation open; this way the
      // sideways draw comes before the force draw. The ranges are 0.07 to 0.086 and 0.73 to 0.93.
      const float xDelta = v() * 0.016f + 0.07f;
      PresetLaunch(-0.14f, xDelta, v() * 0.2f + 0.73f);
      break;
    }
    case KeyCode::Alpha2: {
      // Start anywhere from -0.15 to 0.15, sideways part within 0.078 either way, force 0.7 to
      // 0.9.
      const float start = v() * 0.3f - 0.15f;
      const float xDelta = v() * 0.156f - 0.078f;
      PresetLaunch(start, xDelta, v() * 0.2f + 0.7f);
      break;
    }
    case KeyCode::Alpha3: {
      const float xDelta = v() * 0.016f - 0.07f;
      PresetLaunch(0.12f, xDelta, v() * 0.2f + 0.73f);
      break;
    }
    default: break;
  }
}

// Camera and balls take the same value so that view and motion agree. The callers pass 0 while
// tilt is off, which clears the last reading.
void MainGame::ApplyTilt(float value) {
  if (CameraLogic* cam = cameraLogic.get()) cam->RotateCamera(value);
  if (BallManager* balls = ballManager.get()) balls->accelerometerInput = value;
}

bool MainGame::PressedOnUi(int fingerId, bool pressing) {
  // A press on a button of the screen is the button's, from touch-down to lift: no swipe starts or
  // ends with it.
  if (pressing) {
    if (engine::ui::EventSystem::Get().IsPointerOverGameObject()) {
      uiFingers.insert(fingerId);
      return true;
    }
    // Forgets a leftover mark, as when a press began on a button but its lift came while the game
    // state kept the input handlers from running.
    uiFingers.erase(fingerId);
    return false;
  }
  // Goes by where the press began, not where it ends, and removes the mark so the id can be used
  // again.
  return uiFingers.erase(fingerId) > 0;
}

void MainGame::HandleTouches() {
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase == engine::TouchPhase::Ended) {
      if (!PressedOnUi(touch.fingerId, false)) TouchEnd(touch.position, touch.fingerId);
    } else if (touch.phase == engine::TouchPhase::Began) {
      if (!PressedOnUi(touch.fingerId, true)) TouchBegin(touch.position, touch.fingerId);
    } else if (touch.deltaPosition.y <= 0.0f && touch.position.y < 120.0f) {
      // A finger resting near the bottom edge keeps restarting its swipe until it moves up.
      TouchBegin(touch.position, touch.fingerId);
    }
  }
  ApplyTilt(isTiltEnabled ? engine::Input::acceleration().x : 0.0f);
}

void MainGame::HandleMouse() {
  const glm::vec2 mouse(engine::Input::mousePosition());
  // The lift is tested first, so if both edges fall in one frame only the lift is handled.
  if (engine::Input::GetMouseButtonUp(0)) {
    if (!PressedOnUi(kMouseFinger, false)) TouchEnd(mouse, kMouseFinger);
  } else if (engine::Input::GetMouseButtonDown(0)) {
    if (!PressedOnUi(kMouseFinger, true)) TouchBegin(mouse, kMouseFinger);
  }
  if (isTiltEnabled) {
    // The step is per frame, not per second, and the angle stays when the key is released; Awake
    // sets it back to 0.
    if (engine::Input::GetKey(engine::KeyCode::RightArrow)) keyboardRotation += 0.015f;
    if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) keyboardRotation -= 0.015f;
    ApplyTilt(keyboardRotation);
  } else {
    ApplyTilt(0.0f);
  }
}

void MainGame::HandleController() {
  // A stick flick has no screen point to pick a line, so it launches from 0.
  if (const auto launch = stickSwipe.Update(engine::Input::rightStick()))
    PresetLaunch(0.0f, launch->xDelta, launch->force);
}

void MainGame::Update() {
  const bool phone = platform::Platform::IsMobile();
  // Read outside the switch, so these keys work in every game state.
  if (!phone) HandlePresetKeys();
  switch (GameStateManager::GetGameState()) {
    case GAME_STATE::PAUSE:
    case GAME_STATE::GP_MENU:
      if (platform::Platform::IsAndroid() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        SelectSound::Play();
      }
      break;
    case GAME_STATE::GAME:
      if (phone) {
        HandleTouches();
      } else {
        HandleMouse();
        HandleController();
      }
      break;
    default: break;
  }
  // Runs in every state, because leaving GAME in mid-swipe must still hide the cue.
  UpdateSwipeCue();
}

// Public, and also run by OnDestroy, so it can happen twice; the tests skip whatever an earlier
// call has released.
void MainGame::ExitBackend() {
  if (tableMaterial) tableMaterial->SetTexture("_MainTex", nullptr);
  if (tableBackboardMaterial) tableBackboardMaterial->SetTexture("_MainTex", nullptr);
  tableBackboardMaterial.reset();
  if (targetMaterial) targetMaterial->SetTexture("_MainTex", nullptr);
  targetMaterial.reset();
  if (engine::GameObject* decoration = propsObject.get()) engine::Destroy(decoration);
  propsObject.reset();
  if (ballMaterial) ballMaterial->SetTexture("_MainTex", nullptr);
  ballMaterial.reset();
  // Loops over addresses so that reset() empties the members themselves, not copies. These two
  // also carry a lightmap to take off.
  for (auto* material : {&wallMaterial, &floorMaterial}) {
    if (*material) {
      (*material)->SetTexture("_MainTex", nullptr);
      (*material)->SetTexture("_LightMap", nullptr);
    }
    material->reset();
  }
  if (BonusManager* bonus = bonusManager.get()) bonus->ExitBackend();
  if (Table* t = engine::FindComponent<Table>("Table")) t->ExitBackend();
  if (ScoreManager* ledger = scoreManager.get()) ledger->ExitBackend();
}

}  // namespace rolvex
