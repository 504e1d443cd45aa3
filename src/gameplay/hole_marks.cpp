#include "gameplay/hole_marks.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/rendering.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "gameplay/hole.h"

namespace rolvex {

namespace {

using nlohmann::json;

glm::vec2 Vec2(const json& j, glm::vec2 fallback) {
  return j.is_array() && j.size() == 2 ? glm::vec2(j[0].get<float>(), j[1].get<float>()) : fallback;
}

glm::vec3 Vec3(const json& j, glm::vec3 fallback) {
  return j.is_array() && j.size() == 3 ? glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()) : fallback;
}

std::shared_ptr<engine::Mesh> QuadMesh(glm::vec2 size) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->kind = engine::Mesh::Kind::Quad;
  mesh->size = glm::vec3(size, 0.0f);
  return mesh;
}

std::shared_ptr<engine::Material> DecalMaterial(const std::string& name, const std::string& texture, glm::vec4 colour) {
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  material->shader = "Unlit";
  material->SetColor(colour);
  if (!texture.empty()) material->SetTexture("_MainTex", engine::Resources::Load<engine::Texture>(texture));
  return material;
}

// A picture lying on a surface with `normal`, its top edge pointing `uphill`, read upright by a
// player looking up the table (towards -z, so the picture's right runs along -x).
glm::quat LyingOn(glm::vec3 normal, glm::vec3 uphill) {
  const glm::vec3 up = glm::normalize(uphill - normal * glm::dot(uphill, normal));
  const glm::vec3 right = glm::normalize(glm::cross(up, normal));
  return glm::quat_cast(glm::mat3(right, up, glm::cross(right, up)));
}

}  // namespace

// ---- lamp ----

void HoleLamp::Start() {
  glow_ = idle;
  if (engine::Transform* parent = transform().parent()) {
    if (Hole* hole = parent->gameObject().GetComponent<Hole>()) {
      hole_ = engine::Ref<Hole>(hole);
      counted_ = hole->Counted.Add([self = engine::Ref<HoleLamp>(this)](int) {
        if (HoleLamp* lamp = self.get()) lamp->Light();
      });
    }
  }
}

void HoleLamp::OnDestroy() {
  if (Hole* hole = hole_.get()) hole->Counted.Remove(counted_);
  hole_.reset();
}

void HoleLamp::Light() {
  sinceLit_ = 0.0f;
  SetPhaseIdle(engine::kUpdatePhase, false);
}

void HoleLamp::Update() {
  // Real time: in the last ball's slow motion the flare should not linger five times as long.
  sinceLit_ += engine::Time::unscaledDeltaTime();
  const float t = fade > 0.0f ? std::clamp(sinceLit_ / fade, 0.0f, 1.0f) : 1.0f;
  // Quick to fall at first, then easing into the rest glow, flickering on the way.
  const float flicker = 0.7f + 0.3f * std::cos(glm::two_pi<float>() * blinks * t);
  const float envelope = (1.0f - t) * (1.0f - t) * (blinks > 0.0f ? flicker : 1.0f);
  glow_ = idle + (lit - idle) * envelope;
  // Lit, it runs to white hot, so it shows on any board.
  if (material) material->SetColor(glm::vec4(glm::mix(colour, glm::vec3(1.0f), 0.6f * envelope), std::clamp(glow_, 0.0f, 1.0f)));
  transform().SetLocalScale(glm::vec3(1.0f + grow * envelope));
  // Back at rest it would write the same glow every frame until the next ball lights it.
  if (t >= 1.0f) SetPhaseIdle(engine::kUpdatePhase, true);
}

// ---- value marks ----

void HoleValueMarks::Start() {
  if (!marks.is_array()) return;
  for (const json& mark : marks) {
    engine::GameObject* holeObject = engine::GameObject::Find(mark.value("hole", ""));
    if (!holeObject) {
      spdlog::warn("A value mark names hole '{}', which the table has not", mark.value("hole", ""));
      continue;
    }
    const engine::Transform& hole = holeObject->transform();
    const glm::vec2 size = Vec2(mark.value("size", json()), {0.07f, 0.045f});
    auto material = DecalMaterial("value_" + mark.value("hole", ""), mark.value("texture", ""),
                                  glm::vec4(1.0f));
    const json& at = mark.contains("at") ? mark["at"] : json::array({json::array({0.0f, 0.0f})});
    for (const json& spot : at) {
      // Across the hole's frame and up the slope (its -z), searched from above along its normal.
      const glm::vec2 offset = Vec2(spot, {0.0f, 0.0f});
      const glm::vec3 normal = glm::normalize(hole.TransformDirection({0.0f, 1.0f, 0.0f}));
      const glm::vec3 from = hole.TransformPoint({offset.x, 0.0f, -offset.y}) + normal * 0.3f;
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(from, -normal, 0.6f, hit, false) || !hit.gameObject ||
          hit.gameObject->name() != surface) {
        spdlog::warn("The value mark of {} at ({}, {}) finds no board under it", holeObject->name(), offset.x, offset.y);
        continue;
      }
      // A mark across the board's fold would sink into one face: it lies level with the hole's
      // frame instead, raised just clear of the faces under its two ends.
      glm::vec3 facing = hit.normal;
      glm::vec3 at = hit.point + hit.normal * lift;
      const glm::vec3 across = glm::normalize(hole.TransformDirection({1.0f, 0.0f, 0.0f}));
      bool folded = false;
      float clear = 0.0f;
      for (float side : {-0.5f, 0.5f}) {
        engine::RaycastHit end;
        if (!engine::Physics::Raycast(from + across * side * size.x, -normal, 0.6f, end, false) || !end.gameObject ||
            end.gameObject->name() != surface)
          continue;
        folded = folded || glm::dot(end.normal, hit.normal) < 0.995f;
        clear = std::max(clear, glm::dot(end.point - hit.point, normal));
      }
      if (folded) {
        facing = normal;
        at = hit.point + normal * (clear + lift);
      }
      engine::GameObject* decal = engine::GameObject::Create("ValueMark", &transform());
      decal->transform().SetPosition(at);
      decal->transform().SetRotation(LyingOn(facing, hole.TransformDirection({0.0f, 0.0f, -1.0f})));
      auto* renderer = decal->AddComponent<engine::MeshRenderer>();
      renderer->mesh = QuadMesh(size);
      renderer->material = material;
      placed_.emplace_back(decal);
    }
  }
}

void BuildHoleMarks(const json& data, engine::Transform* table) {
  if (!data.is_object()) return;
  engine::GameObject* marksObject = engine::GameObject::Create("HoleValueMarks", table);
  auto* marks = marksObject->AddComponent<HoleValueMarks>();
  marks->marks = data.value("labels", json::array());
  marks->surface = data.value("surface", marks->surface);
  marks->lift = data.value("lift", marks->lift);

  const json& lamp = data.contains("lamp") ? data["lamp"] : json::object();
  if (!table) return;
  for (engine::Transform* child : table->children()) {
    Hole* hole = child->gameObject().GetComponent<Hole>();
    engine::Transform* ring = child->Find("ring");
    if (!hole || !ring) continue;
    // The lamp lies just over the painted rim, a little wider than it. A rim made to follow the
    // board's surface is measured by its own points; a plain disc by its size.
    const auto* rim = ring->gameObject().GetComponent<engine::MeshRenderer>();
    glm::vec3 centre = ring->localPosition();
    glm::vec2 extent(0.14f);
    if (rim && rim->mesh && !rim->mesh->vertices.empty()) {
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const glm::vec3& v : rim->mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
      centre += glm::vec3((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
      extent = {hi.x - lo.x, hi.z - lo.z};
    } else if (rim && rim->mesh) {
      extent = {rim->mesh->size.x, rim->mesh->size.z};
    }
    engine::GameObject* glow = engine::GameObject::Create("HoleLamp", child);
    glow->transform().SetLocalPosition(centre + glm::vec3(0.0f, lamp.value("lift", 0.004f), 0.0f));
    glow->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    const float widen = lamp.value("widen", 1.45f);
    auto* lampComponent = glow->AddComponent<HoleLamp>();
    lampComponent->idle = lamp.value("idle", lampComponent->idle);
    lampComponent->lit = lamp.value("lit", lampComponent->lit);
    lampComponent->fade = lamp.value("fade", lampComponent->fade);
    lampComponent->blinks = lamp.value("blinks", lampComponent->blinks);
    lampComponent->grow = lamp.value("grow", lampComponent->grow);
    lampComponent->colour = rim && rim->material ? glm::vec3(rim->material->color()) : glm::vec3(1.0f);
    lampComponent->colour = glm::mix(lampComponent->colour, glm::vec3(1.0f), lamp.value("whiten", 0.35f));
    lampComponent->material = DecalMaterial("lamp_" + child->gameObject().name(), lamp.value("texture", ""),
                                            glm::vec4(lampComponent->colour, lampComponent->idle));
    auto* renderer = glow->AddComponent<engine::MeshRenderer>();
    renderer->mesh = QuadMesh(extent * widen);
    renderer->material = lampComponent->material;
  }
}

}  // namespace rolvex
