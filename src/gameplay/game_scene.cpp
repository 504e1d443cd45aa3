/*
 * Builds the table scene out of the scene's JSON tuning data and registers the templates from
 * which balls, shadows and theme props are made. BuildGameScene drives the work: it fills one
 * SceneMaterials with named materials, then hands it to the builders, so objects that name the
 * same material share it. Missing data mostly falls back to a component's own default or one
 * written beside the read, so a sparse tuning file still builds. Order matters in places: physics
 * materials come before the pieces, and the bonus manager before the holes that fill its
 * positions. The ball template finds the "Game" object by name to take its ball material, which
 * ties it to the scene built here.
 */
#include "gameplay/game_scene.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/rendering.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/ball.h"
#include "gameplay/ball_manager.h"
#include "gameplay/bonus_manager.h"
#include "gameplay/callouts_controller.h"
#include "gameplay/camera_logic.h"
#include "gameplay/game_audio_assets.h"
#include "gameplay/hole.h"
#include "gameplay/hole_marks.h"
#include "gameplay/main_game.h"
#include "gameplay/score_popups.h"
#include "gameplay/screen_shape.h"
#include "gameplay/scoreboard.h"
#include "gameplay/swipe_cue.h"
#include "gameplay/table.h"
#include "gameplay/target_board.h"
#include "ui/presenters/panel_loading.h"
#include "state/screen_scale.h"

namespace rolvex {

namespace {

using nlohmann::json;

// Anything but an array of exactly three elements yields the fallback, so V3(At(...)) is the usual
// way to read an optional vector: At gives an empty object for a missing key, which is not an
// array. Three elements that are not numbers still throw in get<float>().
glm::vec3 V3(const json& j, glm::vec3 fallback = glm::vec3(0.0f)) {
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Works like V3 for four elements, but its default fallback is all ones, so a missing colour reads
// as opaque white, not as transparent black.
glm::vec4 V4(const json& j, glm::vec4 fallback = glm::vec4(1.0f)) {
  if (!j.is_array() || j.size() != 4) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// Returns a reference and never copies. For a missing key, or a j that is not an object, it points
// at one shared empty object, so lookups can be chained, value() gives its default and a range-for
// runs zero times. A found result lives only as long as j does. A key that is present with the
// wrong type is passed on as it is, and a later value() on a non-object throws.
const json& At(const json& j, const char* key) {
  static const json empty = json::object();
  return j.is_object() && j.contains(key) ? j[key] : empty;
}

// The shared materials of one built scene, by the names the tuning data uses.
struct SceneMaterials {
  // Render materials are held by shared pointer, so a later change reaches the objects already
  // using them. Physics materials are plain values, and the map must hold them before a piece
  // looks them up.
  std::map<std::string, std::shared_ptr<engine::Material>> render;
  std::map<std::string, engine::PhysicsMaterial> physics;

  // operator[] inserts a null entry for a new name, which is then filled, so asking twice for one
  // name gives the same pointer. A name absent from the tuning data yields a default material that
  // carries just that name, not an error.
  std::shared_ptr<engine::Material> Render(const std::string& name) {
    auto& m = render[name];
    if (!m) {
      m = std::make_shared<engine::Material>();
      m->name = name;
    }
    return m;
  }
};

// A render material's look from its data: colour, picture and its tiling, and the shading terms the
// renderer knows ("_UVPerMetre" repeats a picture by size, "_InnerRadius" opens a flat ring).
void ApplyMaterial(engine::Material& material, const json& m) {
  // The colour is set even when the data has none, which turns the material white. The other
  // properties below are touched only when their key is present.
  material.SetColor(V4(At(m, "color")));
  if (m.contains("texture")) material.SetTexture("_MainTex", engine::Resources::Load<engine::Texture>(m["texture"]));
  if (m.contains("tiling")) {
    // Tiling must be a pair; any other form is ignored and the picture keeps the scale it had.
    const json& tiling = m["tiling"];
    if (tiling.is_array() && tiling.size() == 2)
      material.SetTextureScale("_MainTex", glm::vec2(tiling[0].get<float>(), tiling[1].get<float>()));
  }
  // The current shader is the default, so a shader the caller set earlier survives data that names
  // none, while data that names one replaces it.
  material.shader = m.value("shader", material.shader);
  // Each pair maps a data key to the renderer's property name. A new float term needs just one
  // more pair here.
  for (const auto& [key, property] : {std::pair{"uvPerMetre", "_UVPerMetre"}, std::pair{"specular", "_Specular"},
                                      std::pair{"emission", "_Emission"}, std::pair{"innerRadius", "_InnerRadius"}}) {
    if (m.contains(key)) material.SetFloat(property, m[key].get<float>());
  }
}

// The lighting is an engine-wide service and not part of the scene, so it is changed in place
// through the reference.
void BuildLighting(const json& j) {
  auto& lighting = engine::Engine::Get().Service<engine::SceneLighting>();
  // Back to the defaults first. Without this, lamps would pile up in the list from one build to
  // the next, and keys missing from the data would keep the previous scene's values as their
  // fallback.
  lighting = engine::SceneLighting{};
  lighting.skyAmbient = V3(At(j, "skyAmbient"), lighting.skyAmbient);
  lighting.groundAmbient = V3(At(j, "groundAmbient"), lighting.groundAmbient);
  lighting.keyDirection = V3(At(j, "keyDirection"), lighting.keyDirection);
  lighting.keyColor = V3(At(j, "keyColor"), lighting.keyColor);
  lighting.fogDensity = j.value("fogDensity", lighting.fogDensity);
  // A lamp with no position or colour gets zero for both, so it gives no light; the range alone
  // has a non-zero default.
  for (const auto& lamp : At(j, "lamps"))
    lighting.lamps.push_back({V3(At(lamp, "position")), V3(At(lamp, "color")), lamp.value("range", 1.0f)});
}

// Each term falls back to the engine's own default, read from the freshly made material, so the
// data lists only what differs.
engine::PhysicsMaterial PhysicsMaterialFrom(const json& j) {
  engine::PhysicsMaterial m;
  m.dynamicFriction = j.value("dynamicFriction", m.dynamicFriction);
  m.staticFriction = j.value("staticFriction", m.staticFriction);
  m.bounciness = j.value("bounciness", m.bounciness);
  m.rollingFriction = j.value("rollingFriction", m.rollingFriction);
  return m;
}

// The renderer keeps the shared pointers it is given. Changing a mesh or material afterwards shows
// on each object that was given the same one.
void AddRenderer(engine::GameObject& object, const std::shared_ptr<engine::Mesh>& mesh,
                 const std::shared_ptr<engine::Material>& material) {
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->material = material;
}

// Sets just the kind and the size; no vertices are filled in, unlike the Custom mesh that ArcMesh
// builds.
std::shared_ptr<engine::Mesh> BoxMesh(glm::vec3 size) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->kind = engine::Mesh::Kind::Box;
  mesh->size = size;
  return mesh;
}

// A curved strip across x: an arc in the y-z plane from `fromAngle` to `toAngle` (degrees of
// incline), starting at the local origin and rising along -z.
std::shared_ptr<engine::Mesh> ArcMesh(const json& piece) {
  const float width = piece.value("width", 0.44f);
  const float radius = piece.value("radius", 0.6f);
  const float from = glm::radians(piece.value("fromAngle", 8.0f));
  const float to = glm::radians(piece.value("toAngle", 30.0f));
  // At least one segment, because the count is a divisor below and again in the texture
  // coordinates.
  const int segments = std::max(1, piece.value("segments", 12));
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->kind = engine::Mesh::Kind::Custom;
  glm::vec2 p(0.0f);  // (z, y)
  std::vector<glm::vec2> profile{p};
  for (int s = 0; s < segments; ++s) {
    // Each step heads along the incline at the middle of its share of the arc. With the defaults,
    // 8 to 30 degrees in 12 segments, a share is about 1.83 degrees and the first step climbs at
    // about 8.92 degrees.
    const float a = from + (to - from) * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
    // The length of arc one segment covers, radius times angle in radians: 0.6 * 0.384 / 12, about
    // 0.0192 with the defaults.
    const float step = radius * (to - from) / static_cast<float>(segments);
    // The first component is z and goes down as the strip advances, the second is y and goes up
    // while the angle is positive.
    p += glm::vec2(-std::cos(a) * step, std::sin(a) * step);
    profile.push_back(p);
  }
  // Whole-width strips, one flat quad per step of the profile: no vertex inside the strip, so the
  // ball meets no corner where it leaves the top edge, which would kick it to one side of the centre.
  // The quads' diagonals alternate, so neither side of the strip is favoured.
  for (std::size_t k = 0; k < profile.size(); ++k) {
    // Left vertex first, then right, so profile point k owns vertices 2k and 2k + 1. The index
    // loop below depends on this order.
    for (float x : {-width * 0.5f, width * 0.5f}) {
      mesh->vertices.emplace_back(x, profile[k].y, profile[k].x);
      mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
      // u runs from 0 to 1 across the width and v from 0 to 1 along the profile, so a picture
      // covers the strip once whatever its size.
      mesh->uvs.emplace_back(x / width + 0.5f, static_cast<float>(k) / static_cast<float>(profile.size() - 1));
    }
  }
  // Writing k + 1 < size avoids subtracting from an unsigned size. The default 12 segments give 13
  // profile points, 26 vertices and 12 quads, which makes 72 indices.
  for (std::uint32_t k = 0; k + 1 < profile.size(); ++k) {
    const std::uint32_t l0 = 2 * k, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    if (k % 2 == 0) {
      // Even quads are split from l0 to r1, odd ones from r0 to l1. Both orders wind the same way,
      // with the triangles facing up out of the strip; keep that when changing them, or part of
      // the surface faces down.
      mesh->indices.insert(mesh->indices.end(), {l0, r0, r1, l0, r1, l1});
    } else {
      mesh->indices.insert(mesh->indices.end(), {l0, r0, l1, r0, r1, l1});
    }
  }
  return mesh;
}

// Makes one object from its data: the transform first, then a collider and a renderer chosen by
// shape, then the physics material. The paths that reach the end have all set the collider; the
// others return early.
void BuildPiece(const json& piece, SceneMaterials& materials, engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::Create(piece.value("name", "piece"), parent);
  object->SetTag(piece.value("tag", "Untagged"));
  object->transform().SetPosition(V3(At(piece, "position")));
  object->transform().SetEulerAngles(V3(At(piece, "rotation")));
  const std::string shape = piece.value("shape", "box");
  const auto renderMaterial = materials.Render(piece.value("material", "table"));
  engine::Collider* collider = nullptr;
  // Only boxes honour "collider": false. A board or an arc gets its mesh collider whatever the
  // flag says.
  if (shape == "box" && !piece.value("collider", true)) {
    // Dressing: seen, never touched.
    AddRenderer(*object, BoxMesh(V3(At(piece, "size"), glm::vec3(1.0f))), renderMaterial);
    return;
  }
  if (shape == "box") {
    const glm::vec3 size = V3(At(piece, "size"), glm::vec3(1.0f));
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->size = size;
    collider = box;
    // "visible": false leaves a collider with nothing drawn, an unseen wall. It is the counterpart
    // of the dressing case above, which is drawn but has no collider.
    if (piece.value("visible", true)) AddRenderer(*object, BoxMesh(size), renderMaterial);
  } else if (shape == "board" || shape == "arc") {
    // The same tuning makes the same surface, so every game of a table shares one mesh.
    auto mesh = engine::Resources::Generated<engine::Mesh>(shape + ":" + piece.dump(), [&] {
      return shape == "board" ? TargetBoard::FromJson(piece).BuildMesh() : ArcMesh(piece);
    });
    auto* meshCollider = object->AddComponent<engine::MeshCollider>();
    // The collider takes its shape here, before mesh may be pointed at the drawn version below.
    // The ball therefore rolls on the plain board, not on the one with the seats.
    meshCollider->vertices = mesh->vertices;
    meshCollider->indices = mesh->indices;
    collider = meshCollider;
    // The board is drawn with the seats its openings' rims lie on (see TargetBoard).
    if (shape == "board") {
      // The "drawn " prefix keeps this mesh apart from the collision mesh, which is stored under
      // the same text without it.
      mesh = engine::Resources::Generated<engine::Mesh>("drawn " + shape + ":" + piece.dump(),
                                                        [&] { return TargetBoard::FromJson(piece).Drawn().BuildMesh(); });
    }
    if (piece.value("visible", true)) AddRenderer(*object, mesh, renderMaterial);
  } else {
    // An unknown shape is logged and the build goes on. The object made above stays in the scene
    // with its name, tag and transform but without collider or renderer.
    spdlog::error("Unknown piece shape '{}' in the game scene", shape);
    return;
  }
  // With no "physics" name, or one the materials do not list, the collider keeps the material it
  // was created with.
  if (auto it = materials.physics.find(piece.value("physics", "")); it != materials.physics.end())
    collider->SetMaterial(it->second);
}

// Fields left out of the data keep the particle system's defaults, except the texture, which
// becomes an empty string.
engine::ParticleSystem* AddParticles(engine::GameObject& object, const json& j) {
  auto* particles = object.AddComponent<engine::ParticleSystem>();
  particles->rateOverTime = j.value("rate", particles->rateOverTime);
  particles->startLifetime = j.value("lifetime", particles->startLifetime);
  particles->startSpeed = j.value("speed", particles->startSpeed);
  particles->startSize = j.value("size", particles->startSize);
  particles->startColor = V4(At(j, "color"), particles->startColor);
  particles->texture = j.value("texture", "");
  particles->gravity = j.value("gravity", particles->gravity);
  particles->additive = j.value("additive", particles->additive);
  return particles;
}

// A null parent puts the effect at the top of the scene. The name matters to code that looks
// objects up by it, so it is given by the caller and not read from the data.
engine::GameObject* Effect(const std::string& name, const json& j, engine::Transform* parent = nullptr) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform().SetPosition(V3(At(j, "position")));
  AddParticles(*object, j);
  return object;
}

void BuildAudio(const json& j) {
  auto* audio = engine::GameObject::Create("GameAudioAssets")->AddComponent<GameAudioAssets>();
  // Three outcomes: no key gives null, a file that loads gives the real clip, and a file that does
  // not load gives a clip with only its path. Code playing these clips has to expect null for
  // sounds the data leaves out.
  auto clip = [&](const char* key) -> std::shared_ptr<engine::AudioClip> {
    if (!j.contains(key)) return nullptr;
    const std::string path = j[key].get<std::string>();
    auto loaded = engine::Resources::Load<engine::AudioClip>(path);
    if (loaded) return loaded;
    // Headless runs and builds without the generated sounds still know which clip plays.
    auto named = std::make_shared<engine::AudioClip>();
    named->path = path;
    return named;
  };
  audio->gameBeginClip = clip("gameBeginClip");
  audio->gameStartClip = clip("gameStartClip");
  audio->gameEndClip = clip("gameEndClip");
  audio->perfectGameTune = clip("perfectGameTune");
  audio->gameCheer = clip("gameCheer");
  audio->score10Clip = clip("score10Clip");
  audio->score20Clip = clip("score20Clip");
  audio->score30Clip = clip("score30Clip");
  audio->score40Clip = clip("score40Clip");
  audio->score50Clip = clip("score50Clip");
  audio->score100Clip = clip("score100Clip");
  audio->bonusLong1Clip = clip("bonusLong1Clip");
  audio->bonusLong2Clip = clip("bonusLong2Clip");
  audio->bonusLong3Clip = clip("bonusLong3Clip");
  audio->bonusExplosionClip = clip("bonusExplosionClip");
  audio->slowStartClip = clip("slowStartClip");
  audio->slowEndClip = clip("slowEndClip");
  audio->fireLoopClip = clip("fireLoopClip");
  audio->fireFoomClip = clip("fireFoomClip");
  audio->launchClip = clip("launchClip");
  audio->fireLaunchClip = clip("fireLaunchClip");
  audio->rollClip = clip("rollClip");
  audio->rollBackboardClip = clip("rollBackboardClip");
  audio->holeClip = clip("holeClip");
  audio->ballClackClip = clip("ballClackClip");
  audio->alleyBankClip = clip("alleyBankClip");
  audio->hitRubberClip = clip("hitRubberClip");
  audio->hitBackingClip = clip("hitBackingClip");
  audio->hitGuardClip = clip("hitGuardClip");
  // The factors default to the values declared in GameAudioAssets, 0.5 each, so that header is the
  // one place to change them.
  audio->alleyBankVolumeFactor = j.value("alleyBankVolumeFactor", audio->alleyBankVolumeFactor);
  audio->hitRubberVolumeFactor = j.value("hitRubberVolumeFactor", audio->hitRubberVolumeFactor);
  audio->hitBackingVolumeFactor = j.value("hitBackingVolumeFactor", audio->hitBackingVolumeFactor);
  audio->hitGuardVolumeFactor = j.value("hitGuardVolumeFactor", audio->hitGuardVolumeFactor);
}

// A placement with no data comes out at the origin, unrotated, with the 60 degree field of view
// that CameraPlacement declares.
CameraPlacement PlacementFrom(const json& j) {
  CameraPlacement p;
  p.position = V3(At(j, "position"));
  p.rotation = V3(At(j, "rotation"));
  p.fov = j.value("fov", p.fov);
  return p;
}

// Builds a chain of four nested objects: Zoom, CameraRotation, Shake and Main Camera. Moving an
// outer one carries those inside it, so zooming, rolling and shaking can each act on a level of
// their own and add up. The placement's position and rotation go on CameraRotation, while the
// field of view goes on the camera itself.
void BuildCamera(const json& j) {
  engine::GameObject* zoom = engine::GameObject::Create("Zoom");
  zoom->transform().SetPosition(V3(At(j, "zoomOrigin")));
  engine::GameObject* rotation = engine::GameObject::Create("CameraRotation", &zoom->transform());
  engine::GameObject* shake = engine::GameObject::Create("Shake", &rotation->transform());
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", &shake->transform());
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->backgroundColor = V4(At(j, "background"), camera->backgroundColor);
  camera->nearClipPlane = j.value("near", camera->nearClipPlane);
  camera->farClipPlane = j.value("far", camera->farClipPlane);
  auto* logic = cameraObject->AddComponent<CameraLogic>();
  logic->translationSpeed = j.value("translationSpeed", logic->translationSpeed);
  logic->zoomPosition = V3(At(j, "zoomPosition"));
  // The normal and classic sets use the same four keys under two different parents. A key missing
  // from either one gives a default placement; nothing is borrowed from the other set.
  const json& placements = At(j, "placements");
  logic->iPad = PlacementFrom(At(placements, "iPad"));
  logic->legacy = PlacementFrom(At(placements, "legacy"));
  logic->hd = PlacementFrom(At(placements, "hd"));
  logic->ultra = PlacementFrom(At(placements, "ultra"));
  const json& classic = At(j, "classicPlacements");
  logic->iPadClassic = PlacementFrom(At(classic, "iPad"));
  logic->legacyClassic = PlacementFrom(At(classic, "legacy"));
  logic->hdClassic = PlacementFrom(At(classic, "hd"));
  logic->ultraClassic = PlacementFrom(At(classic, "ultra"));
  // Start at the placement of the current screen, so the first frame already looks right.
  const CameraPlacement& initial = logic->legacy;
  rotation->transform().SetLocalPosition(initial.position);
  rotation->transform().SetLocalEulerAngles(initial.rotation);
  camera->fieldOfView = initial.fov;
}

// The target board's shape and where the scene puts it.
struct BoardPlacement {
  TargetBoard shape;  // as drawn: the painted rims lie on it
  glm::mat4 worldFromBoard{1.0f};
  std::string key;  // the board's data, naming what is built from it

  // Only the first board among the pieces counts. When there is none, the result keeps a default
  // shape, an identity matrix and an empty key.
  static BoardPlacement Of(const json& pieces) {
    BoardPlacement b;
    for (const auto& piece : pieces) {
      if (piece.value("shape", "") != "board") continue;
      b.shape = TargetBoard::FromJson(piece).Drawn();
      b.key = piece.dump();
      const glm::vec3 euler = glm::radians(V3(At(piece, "rotation")));
      // Repeats as a matrix the pose BuildPiece gives the board from the same two fields: rotation
      // first, then translation, no scale. If the placing of pieces changes, this must follow, or
      // the rings drift off the board.
      b.worldFromBoard = glm::translate(glm::mat4(1.0f), V3(At(piece, "position"))) * glm::mat4_cast(glm::quat(euler));
      break;
    }
    return b;
  }
};

// The painted ring around a hole, for the eye only. Around an opening of the board it is a band that
// lies on the board's surface and lip, so the V and the lip never cut it; elsewhere a flat disc.
void BuildRing(engine::GameObject& hole, const json& look, const BoardPlacement& board, SceneMaterials& materials) {
  engine::GameObject* ring = engine::GameObject::Create("ring", &hole.transform());
  auto material = materials.Render(look.value("material", "ring"));
  // Reads the hole's pose at this moment, so the hole must already be placed and turned;
  // BuildHoles does that before it calls here.
  const glm::mat4 holeFromWorld = glm::inverse(hole.transform().localToWorldMatrix());
  const TargetBoard::Opening* nearest = nullptr;
  // Starts as the largest distance allowed and shrinks with each closer opening. With the default
  // 0.08, openings at 0.09, 0.05 and 0.03 are refused, taken and then taken over the second, so
  // the last one wins.
  float nearestDistance = look.value("openingWithin", 0.08f);
  for (const TargetBoard::Opening& o : board.shape.openings()) {
    if (o.radius <= 0.0f) continue;
    // The opening's centre carried from board space through the world into the hole's own space,
    // where the hole is the origin. Its length is then simply the distance between the two.
    const glm::vec3 centre = glm::vec3(holeFromWorld * board.worldFromBoard * glm::vec4(board.shape.Surface(o.u, o.v), 1.0f));
    if (glm::length(centre) < nearestDistance) {
      nearestDistance = glm::length(centre);
      nearest = &o;
    }
  }
  // No opening is close enough, so the hole gets the flat disc, moved by "offset" in the hole's
  // own space.
  if (!nearest) {
    ring->transform().SetLocalPosition(V3(At(look, "offset")));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->kind = engine::Mesh::Kind::Cylinder;
    mesh->size = V3(At(look, "size"), glm::vec3(0.12f, 0.004f, 0.12f));
    AddRenderer(*ring, mesh, material);
    return;
  }
  const glm::mat4 toHole = holeFromWorld * board.worldFromBoard;
  // Sampling the board for the band is the dearest part of a new game's table; the same hole on the
  // same board gives the same band, so every game shares it.
  std::string key = "ring:" + look.dump() + ":" + board.key + ":" + std::to_string(nearest - board.shape.openings().data());
  // All sixteen entries of the board-to-hole matrix go in, since the vertices are stored in the
  // hole's space. to_string writes six decimals, so poses that differ by less than that share a
  // band.
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) key += ":" + std::to_string(toHole[column][row]);
  auto mesh = engine::Resources::Generated<engine::Mesh>(key, [&] {
    auto band = board.shape.RimMesh(*nearest, look.value("width", 0.012f), look.value("lift", 0.0015f));
    // Normals need the inverse transpose so that they stay at right angles to the surface if the
    // matrix ever scales unevenly. The 3x3 part drops the translation, which must not act on
    // directions.
    const glm::mat3 normalsToHole = glm::transpose(glm::inverse(glm::mat3(toHole)));
    for (auto& v : band->vertices) v = glm::vec3(toHole * glm::vec4(v, 1.0f));
    for (auto& n : band->normals) n = glm::normalize(normalsToHole * n);
    return band;
  });
  AddRenderer(*ring, mesh, material);
}

// Gives each hole a trigger box and its Hole component, then whatever optional dressing the data
// holds. It also writes the icon positions into the bonus manager, so that has to exist first.
void BuildHoles(const json& holes, const BoardPlacement& board, BonusManager& bonus, SceneMaterials& materials,
                engine::Transform* parent) {
  for (const auto& h : holes) {
    engine::GameObject* object = engine::GameObject::Create(h.value("name", "Hole"), parent);
    object->transform().SetPosition(V3(At(h, "position")));
    object->transform().SetEulerAngles(V3(At(h, "rotation")));
    auto* trigger = object->AddComponent<engine::BoxCollider>();
    trigger->size = V3(At(h, "size"), glm::vec3(0.1f));
    // As a trigger the box reports the ball without stopping it.
    trigger->SetTrigger(true);
    auto* hole = object->AddComponent<Hole>();
    hole->points = h.value("points", 0);
    // -1 marks a hole without an index; the icon check below then skips it, since the index is
    // used as a position in a list.
    hole->index = h.value("index", -1);
    if (h.contains("stars")) AddParticles(*engine::GameObject::Create("StarParticles", &object->transform()), h["stars"]);
    if (h.contains("hoop")) AddParticles(*engine::GameObject::Create("HoopParticles_RXAE", &object->transform()), h["hoop"]);
    if (h.contains("icon") && hole->index >= 0) {
      // Grows the list to fit, so holes may come in any order. Index 3 on an empty list makes four
      // entries, and 0 to 2 wait for their own holes. If two holes share an index, the later icon
      // position replaces the earlier one.
      if (bonus.pos.size() <= static_cast<std::size_t>(hole->index)) bonus.pos.resize(hole->index + 1);
      bonus.pos[hole->index] = V3(h["icon"]);
    }
    if (h.contains("ring")) BuildRing(*object, h["ring"], board, materials);
  }
}

// Makes three icons, each holding a full set of all three faces, so any icon object has the face
// for any kind of bonus beneath it.
void BuildBonusIcons(BonusManager& bonus, const json& j, SceneMaterials& materials) {
  for (const char* name : {"MultiplierBonusIcon", "BallsBonusIcon", "TicketsBonusIcon"}) {
    engine::GameObject* icon = engine::GameObject::Create(name, &bonus.transform());
    // Parks the icon 100 units down, far from the playing field, until something moves it.
    icon->transform().SetPosition(glm::vec3(0.0f, -100.0f, 0.0f));
    engine::GameObject* set = engine::GameObject::Create("bonus_icons3D", &icon->transform());
    // The part names double as keys into "textures" and, behind "icon_", as material names. They
    // are not spelled alike, so the data must copy each one exactly.
    for (const char* part : {"bonus_icon3D_multiplier", "bonus_icon3D_balls", "bonus_icon_3D_tickets"}) {
      engine::GameObject* face = engine::GameObject::Create(part, &set->transform());
      auto mesh = std::make_shared<engine::Mesh>();
      mesh->kind = engine::Mesh::Kind::Quad;
      mesh->size = V3(At(j, "size"), glm::vec3(0.09f, 0.09f, 0.0f));
      // The material comes from the shared set, so the same face in all three icons uses one
      // material. Setting its shader and texture again on each pass has no further effect.
      auto material = materials.Render(std::string("icon_") + part);
      material->shader = "Unlit";
      if (j.contains("textures") && j["textures"].contains(part))
        material->SetTexture("_MainTex", engine::Resources::Load<engine::Texture>(j["textures"][part]));
      AddRenderer(*face, mesh, material);
    }
    icon->AddComponent<BonusIcon>();
  }
  bonus.numBonusTickets = j.value("numBonusTickets", bonus.numBonusTickets);
}

}  // namespace

// The tuning data is only read, never changed. The SceneMaterials lives just for this call; the
// materials live on through the objects that hold them.
void BuildGameScene(engine::Scene& scene) {
  const json& t = scene.tuning();
  SceneMaterials materials;
  // This has to run before the pieces are built: BuildPiece copies a physics material when it
  // finds the name and quietly goes without when it does not.
  for (const auto& [name, m] : At(t, "physicsMaterials").items()) materials.physics[name] = PhysicsMaterialFrom(m);
  for (const auto& [name, m] : At(t, "materials").items()) ApplyMaterial(*materials.Render(name), m);
  BuildLighting(At(t, "lighting"));

  // The game set-up first: the balls read its design when the ball manager makes them.
  engine::GameObject* game = engine::GameObject::Create("Game");
  auto* mainGame = game->AddComponent<MainGame>();
  const json& g = At(t, "mainGame");
  // Each read passes the member itself as the default, so the values declared in the component
  // hold for keys the data leaves out. The same pattern is used for the other components below.
  mainGame->xSensitivity = g.value("xSensitivity", mainGame->xSensitivity);
  mainGame->ballStartSensitivity = g.value("ballStartSensitivity", mainGame->ballStartSensitivity);
  mainGame->swipeMaxLength = g.value("swipeMaxLength", mainGame->swipeMaxLength);
  mainGame->ipadSwipeMaxLength = g.value("ipadSwipeMaxLength", mainGame->ipadSwipeMaxLength);
  mainGame->swipeMaxTime = g.value("swipeMaxTime", mainGame->swipeMaxTime);
  mainGame->ipadSwipeMaxTime = g.value("ipadSwipeMaxTime", mainGame->ipadSwipeMaxTime);
  mainGame->swipeMinTime = g.value("swipeMinTime", mainGame->swipeMinTime);
  mainGame->swipeMinLength = g.value("swipeMinLength", mainGame->swipeMinLength);
  mainGame->swipeLengthFactor = g.value("swipeLengthFactor", mainGame->swipeLengthFactor);
  // The whole block is optional. The is_object() test keeps a value of another type from throwing
  // in the reads inside.
  if (const auto stick = g.find("stickSwipe"); stick != g.end() && stick->is_object()) {
    StickSwipe& flick = mainGame->stickSwipe;
    flick.startReach = stick->value("startReach", flick.startReach);
    flick.releaseReach = stick->value("releaseReach", flick.releaseReach);
    flick.minForce = stick->value("minForce", flick.minForce);
    flick.maxForce = stick->value("maxForce", flick.maxForce);
    flick.aim = stick->value("aim", flick.aim);
  }
  // These are the same shared materials the pieces are drawn with, so a change made through
  // MainGame shows on each piece that names one of them.
  mainGame->tableMaterial = materials.Render("table");
  mainGame->tableBackboardMaterial = materials.Render("backboard");
  mainGame->targetMaterial = materials.Render("target");
  mainGame->wallMaterial = materials.Render("wall");
  mainGame->floorMaterial = materials.Render("floor");
  mainGame->ballMaterial = materials.Render("ball");

  BuildAudio(At(t, "audio"));
  BuildCamera(At(t, "camera"));

  engine::GameObject* tableObject = engine::GameObject::Create("Table");
  auto* table = tableObject->AddComponent<Table>();
  const json& tj = At(t, "table");
  // Unlike the tunables above, these positions and rotations become zero when missing and do not
  // keep a default from the component.
  table->tableEmitterPos1 = V3(At(tj, "tableEmitterPos1"));
  table->tableEmitterRot1 = V3(At(tj, "tableEmitterRot1"));
  table->tableEmitterPos2 = V3(At(tj, "tableEmitterPos2"));
  table->tableEmitterRot2 = V3(At(tj, "tableEmitterRot2"));
  table->fireExplosionLeftPos = V3(At(tj, "fireExplosionLeftPos"));
  table->fireExplosionRightPos = V3(At(tj, "fireExplosionRightPos"));
  const json& fx = At(t, "effects");
  Effect("TableParticle_RXAE1", At(fx, "table1"), &tableObject->transform());
  Effect("TableParticle_RXAE2", At(fx, "table2"), &tableObject->transform());
  Effect("particle_onfire_trough", At(fx, "troughFire"));
  Effect("particle_burningup_trough", At(fx, "troughBurningUp"));
  // Both explosions are built from one block of data and so begin at the same place. The table
  // holds a left and a right position for them separately.
  Effect("particle_burningup_explosion_left", At(fx, "explosion"));
  Effect("particle_burningup_explosion_right", At(fx, "explosion"));
  for (const auto& piece : At(t, "pieces")) BuildPiece(piece, materials, &tableObject->transform());

  engine::GameObject* backdrop = engine::GameObject::Create("backdrop");
  for (const auto& piece : At(t, "backdrop")) BuildPiece(piece, materials, &backdrop->transform());

  engine::GameObject* bonusObject = engine::GameObject::Create("BonusManager");
  auto* bonus = bonusObject->AddComponent<BonusManager>();
  BuildBonusIcons(*bonus, At(t, "bonus"), materials);
  // The board's placement is worked out again from the same "pieces" data that built the board, so
  // rings and board agree. It is needed only while the holes are built, so a temporary is enough.
  BuildHoles(At(t, "holes"), BoardPlacement::Of(At(t, "pieces")), *bonus, materials, &tableObject->transform());
  BuildHoleMarks(At(t, "holeMarks"), &tableObject->transform());

  auto* balls = engine::GameObject::Create("BallManager")->AddComponent<BallManager>();
  const json& bm = At(t, "ballManager");
  // Keeps the number of balls between 1 and 99 whatever the data says: 0 becomes 1 and 150 becomes
  // 99.
  balls->numBalls = std::clamp(bm.value("numBalls", balls->numBalls), 1, 99);
  balls->maxBallPushForce = bm.value("maxBallPushForce", balls->maxBallPushForce);
  balls->sensitivityFactor = bm.value("sensitivityFactor", balls->sensitivityFactor);

  auto* cue = engine::GameObject::Create("SwipeCue")->AddComponent<SwipeCue>();
  const json& cj = At(t, "swipeCue");
  cue->minLength = cj.value("minLength", cue->minLength);
  cue->maxLength = cj.value("maxLength", cue->maxLength);
  cue->width = cj.value("width", cue->width);

  const json& scoreboard = At(t, "scoreboard");
  // When the case names no material, "dressing" is used. Render() creates it if the data has none,
  // so the scoreboard receives a material in either case.
  BuildScoreboard(scoreboard, materials.Render(At(scoreboard, "case").value("material", "dressing")));
  BuildCallouts(At(t, "callouts"));
}

// The scoreboard stands in the scene as a world canvas, placed by the table data where the camera
// sees it without it hiding the backboard or the targets. A narrow screen leaves less room beside
// the tower, so the data may give a screen shape a placement of its own.
engine::GameObject* BuildScoreboard(const json& j, const std::shared_ptr<engine::Material>& caseMaterial) {
  engine::GameObject* board = engine::GameObject::Create("Scoreboard");
  auto* rect = board->AddComponent<engine::ui::RectTransform>();
  const json& size = At(j, "size");
  // The size is in canvas units, not world units; the scale set below turns it into world size.
  if (size.is_array() && size.size() == 2) rect->sizeDelta = {size[0].get<float>(), size[1].get<float>()};
  auto* canvas = board->AddComponent<engine::ui::Canvas>();
  canvas->renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas->dynamicPixelsPerUnit = j.value("pixelsPerUnit", canvas->dynamicPixelsPerUnit);
  const json& placements = At(j, "placements");
  const std::string shape(ScreenShapeKey(ScreenShapeOf(ScreenScale::screenWidthOverHeight)));
  // Without an entry for this screen shape the board's own data stands in as the placement, so the
  // reads below work the same way in both cases.
  const json& placement = placements.is_object() && placements.contains(shape) ? placements[shape] : j;
  // Each field falls back on its own: first the shape's placement, then the board's general value,
  // then the constant. A shape that gives only a "scale" thus keeps the general position and
  // rotation.
  board->transform().SetPosition(V3(At(placement, "position"), V3(At(j, "position"), glm::vec3(0.0f, 2.0f, -2.8f))));
  board->transform().SetEulerAngles(V3(At(placement, "rotation"), V3(At(j, "rotation"))));
  // At the default 0.002, 500 canvas units make one world unit.
  board->transform().SetLocalScale(glm::vec3(placement.value("scale", j.value("scale", 0.002f))));
  if (auto panel = engine::ui::LoadPanel(EditionPanelPath(j.value("panel", std::string("Panel_Scoreboard")))))
    panel->Instantiate(&board->transform());
  board->AddComponent<Scoreboard>();
  // The case it is set in, just behind the panel (its local +z, away from the player) and sized
  // in the panel's units, so it follows the board to any placement.
  const json& box = At(j, "case");
  // A scoreboard without "case" data still gets a case, because At returns an empty object for it;
  // the size then comes from the panel, 20 units deep.
  if (caseMaterial && box.is_object()) {
    const float scale = board->transform().localScale().x;
    // Panel units become world units here because the case is a separate object at the top of the
    // scene and does not inherit the board's scale. The default depth of 20 at scale 0.002 is
    // 0.04.
    const glm::vec3 size = V3(At(box, "size"), glm::vec3(rect->sizeDelta, 20.0f)) * scale;
    engine::GameObject* backing = engine::GameObject::Create("scoreboard_case");
    backing->transform().SetRotation(board->transform().rotation());
    // TransformPoint takes the board's local units, so half the depth is divided by the scale
    // again: 0.04 * 0.5 / 0.002 = 10, plus 1 makes 11. The case's front face therefore sits one
    // unit behind the panel, which keeps the two surfaces from coinciding.
    backing->transform().SetPosition(board->transform().TransformPoint({0.0f, 0.0f, size.z * 0.5f / scale + 1.0f}));
    AddRenderer(*backing, BoxMesh(size), caseMaterial);
  }
  return board;
}

// The callouts draw over the playing field but beneath the HUD and the in-game menus.
engine::GameObject* BuildCallouts(const json& j) {
  engine::GameObject* callouts = engine::GameObject::Create("Callouts");
  callouts->AddComponent<engine::ui::RectTransform>();
  // The default order is negative so that canvases left at zero or above are drawn over this one.
  callouts->AddComponent<engine::ui::Canvas>()->sortingOrder = j.value("sortingOrder", -10);
  if (auto panel = engine::ui::LoadPanel(EditionPanelPath(j.value("panel", std::string("Panel_Callouts")))))
    panel->Instantiate(&callouts->transform());
  // The score pop-ups over the holes, drawn over the callouts.
  engine::GameObject* popups = engine::GameObject::Create("ScorePopups", &callouts->transform());
  auto* area = popups->AddComponent<engine::ui::RectTransform>();
  // Anchors at opposite corners with no extra size stretch the area over the whole of its parent,
  // so it follows the canvas at any screen size.
  area->anchorMin = glm::vec2(0.0f);
  area->anchorMax = glm::vec2(1.0f);
  area->sizeDelta = glm::vec2(0.0f);
  popups->AddComponent<ScorePopups>();
  return callouts;
}

// Only stores the builders; each one runs later with an empty root object and its data. Call this
// before anything asks for these paths.
void RegisterGameTemplates() {
  engine::Prefabs::Register("Balls/Ball", [](engine::GameObject& root, const json& data) {
    root.SetTag("Ball");
    // The one measure of the ball. The collider, the drawn sphere, the trails and the ring are all
    // derived from it, so a new radius keeps them in proportion.
    const float radius = data.value("radius", 0.04f);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->mass = data.value("mass", 0.15f);
    body->drag = data.value("drag", 0.0f);
    body->angularDrag = data.value("angularDrag", 0.05f);
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    sphere->SetMaterial(PhysicsMaterialFrom(At(data, "physics")));
    // Fast balls must never pass through a wall or the backboard.
    body->SetCollisionDetectionMode(engine::Rigidbody::CollisionDetectionMode::Continuous);
    // Every ball shares the game set-up's ball material, which carries the chosen design.
    engine::GameObject* game = engine::GameObject::Find("Game");
    // Without a "Game" object or its MainGame this stays null, and the ball gets a plain material
    // of its own instead. That is why BuildGameScene makes the game before the ball manager.
    MainGame* mainGame = game ? game->GetComponent<MainGame>() : nullptr;
    auto ballMaterial = mainGame ? mainGame->ballMaterial : nullptr;
    engine::GameObject* visual = engine::GameObject::Create("ball_generic", &root.transform());
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->kind = engine::Mesh::Kind::Sphere;
    // The mesh wants the full diameter while the collider takes the radius: 0.08 against 0.04 with
    // the defaults.
    mesh->size = glm::vec3(radius * 2.0f);
    AddRenderer(*visual, mesh, ballMaterial ? ballMaterial : std::make_shared<engine::Material>());
    for (const char* name : {"TrailRenderer", "TrailRendererFruit"}) {
      auto* trail = engine::GameObject::Create(name, &root.transform())->AddComponent<engine::TrailRenderer>();
      // Each trail has its own material, not a shared one, so recolouring the trail of one ball
      // leaves the others alone.
      trail->material = std::make_shared<engine::Material>();
      const json& look = At(At(data, "trails"), name);
      ApplyMaterial(*trail->material, look);
      // The width in the data is a multiple of the radius: 0.04 * 1.5 gives a trail 0.06 wide.
      trail->width = radius * look.value("width", 1.5f);
      trail->time = look.value("time", trail->time);
    }
    engine::GameObject* ringRoot = engine::GameObject::Create("SaturnRing", &root.transform());
    engine::GameObject* ring = engine::GameObject::Create("saturn_ring", &ringRoot->transform());
    auto ringMesh = std::make_shared<engine::Mesh>();
    ringMesh->kind = engine::Mesh::Kind::Cylinder;
    const json& ringLook = At(data, "ring");
    // A thin disc, its diameter again a multiple of the radius: 0.04 * 3.2 = 0.128, and 0.002
    // thick. An "innerRadius" in the ring's data opens it into a ring.
    ringMesh->size = glm::vec3(radius * ringLook.value("diameter", 3.2f), 0.002f, radius * ringLook.value("diameter", 3.2f));
    // The tilt goes on the outer object, which leaves the rotation of the disc inside it free.
    ringRoot->transform().SetLocalEulerAngles(V3(At(ringLook, "tilt")));
    auto ringMaterial = std::make_shared<engine::Material>();
    ApplyMaterial(*ringMaterial, ringLook);
    AddRenderer(*ring, ringMesh, ringMaterial);
    AddParticles(*engine::GameObject::Create("Fire", &root.transform()), At(data, "fire"));
    AddParticles(*engine::GameObject::Create("BlueFire", &root.transform()), At(data, "blueFire"));
    // The Ball component is added last, when the body, collider, trails, ring and fires are
    // already in place beneath the root.
    auto* ball = root.AddComponent<Ball>();
    ball->spinFactor = data.value("spinFactor", ball->spinFactor);
    ball->restNudgeAfter = At(data, "restNudge").value("after", ball->restNudgeAfter);
    ball->restNudgeImpulse = At(data, "restNudge").value("impulse", ball->restNudgeImpulse);
    ball->trailApple = V4(At(data, "trailApple"), ball->trailApple);
    ball->trailOrange = V4(At(data, "trailOrange"), ball->trailOrange);
    ball->trailWatermelon = V4(At(data, "trailWatermelon"), ball->trailWatermelon);
  });
  engine::Prefabs::Register("Balls/Shadow", [](engine::GameObject& root, const json& data) {
    engine::GameObject* blob = engine::GameObject::Create("shadow_blob", &root.transform());
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->kind = engine::Mesh::Kind::Quad;
    mesh->size = V3(At(data, "size"), glm::vec3(0.09f, 0.09f, 0.0f));
    // The quad lies flat under the ball.
    blob->transform().SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    auto material = std::make_shared<engine::Material>();
    material->shader = "Shadow";
    ApplyMaterial(*material, At(data, "look"));
    // Set a second time because ApplyMaterial takes over a shader named in the look data, and the
    // blob must keep the shadow shader.
    material->shader = "Shadow";
    AddRenderer(*blob, mesh, material);
    auto* shadow = root.AddComponent<Shadow>();
    shadow->myOffset = V3(At(data, "offset"), shadow->myOffset);
  });
  // Theme decorations: simple set pieces described by their data.
  auto decoration = [](engine::GameObject& root, const json& data) {
    // Props get a mesh and a material but no collider, so they are scenery that the ball cannot
    // touch. A theme without "items" leaves the root empty.
    for (const auto& item : At(data, "items")) {
      engine::GameObject* object = engine::GameObject::Create(item.value("name", "prop"), &root.transform());
      object->transform().SetPosition(V3(At(item, "position")));
      object->transform().SetEulerAngles(V3(At(item, "rotation")));
      auto mesh = std::make_shared<engine::Mesh>();
      const std::string kind = item.value("kind", "box");
      // A kind that is not recognised becomes a box, without any message.
      mesh->kind = kind == "sphere" ? engine::Mesh::Kind::Sphere
                   : kind == "cylinder" ? engine::Mesh::Kind::Cylinder
                   : kind == "quad"     ? engine::Mesh::Kind::Quad
                                        : engine::Mesh::Kind::Box;
      mesh->size = V3(At(item, "size"), glm::vec3(0.1f));
      // Each prop has a material of its own, so equal colours are not shared between props.
      auto material = std::make_shared<engine::Material>();
      material->SetColor(V4(At(item, "color")));
      if (item.contains("texture")) material->SetTexture("_MainTex", engine::Resources::Load<engine::Texture>(item["texture"]));
      AddRenderer(*object, mesh, material);
    }
  };
  // All nine themes use the same builder and differ only in the data passed for their path. A new
  // theme of simple props needs its path here and its data, but no code.
  for (const char* path : {"Anniversary/Props/AnniversaryThemeMobile", "Anniversary/Props/NatureTheme",
                           "Anniversary/Props/SpaceTheme", "Anniversary/Props/NinjaTheme",
                           "Anniversary/Props/ZombieTheme", "Classic/Props/PirateTheme", "Classic/Props/TalvorTheme",
                           "Classic/Props/ClassicTheme", "Classic/Props/SportsTheme"}) {
    engine::Prefabs::Register(path, decoration);
  }
}

}  // namespace rolvex
