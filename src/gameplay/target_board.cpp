#include "gameplay/target_board.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

namespace rolvex {

namespace {
constexpr int kLipSteps = 24;
constexpr int kRimSteps = 64;

// The angle from the downhill direction, in -pi .. pi.
float FromDownhill(float du, float dv) {
  float a = std::atan2(dv, du) + glm::half_pi<float>();
  if (a > glm::pi<float>()) a -= glm::two_pi<float>();
  return a;
}
}  // namespace

TargetBoard TargetBoard::FromJson(const nlohmann::json& piece) {
  TargetBoard b;
  b.width_ = piece.value("width", b.width_);
  b.length_ = piece.value("length", b.length_);
  b.angle_ = glm::radians(piece.value("angle", 25.0f));
  b.cell_ = std::max(0.002f, piece.value("cell", b.cell_));
  b.vDepth_ = piece.value("vDepth", b.vDepth_);
  b.bowlDepth_ = piece.value("bowlDepth", b.bowlDepth_);
  b.bowlWidth_ = piece.value("bowlWidth", b.bowlWidth_);
  if (piece.contains("seats") && piece["seats"].is_object()) {
    const auto& seats = piece["seats"];
    b.seats_.width = std::max(0.0f, seats.value("width", 0.0f));
    b.seats_.blend = std::max(0.0f, seats.value("blend", 0.0f));
    b.seats_.lipGap = std::max(0.0f, seats.value("lipGap", 0.0f));
    b.seats_.cell = std::max(0.0f, seats.value("cell", 0.0f));
  }
  if (piece.contains("openings") && piece["openings"].is_array()) {
    for (const auto& h : piece["openings"]) {
      Opening o;
      o.u = h.value("u", 0.0f);
      o.v = h.value("v", 0.0f);
      o.radius = h.value("radius", 0.0f);
      o.halfWidth = h.value("halfWidth", 0.0f);
      o.halfLength = h.value("halfLength", 0.0f);
      o.lip = h.value("lip", 0.0f);
      o.lipRun = h.value("lipRun", o.lip * 2.5f);
      o.lipArc = glm::radians(h.value("lipArc", 200.0f));
      b.openings_.push_back(o);
    }
  }
  return b;
}

TargetBoard TargetBoard::Drawn() const {
  TargetBoard b = *this;
  b.seated_ = true;
  if (seats_.cell > 0.0f) b.cell_ = std::max(0.002f, seats_.cell);
  return b;
}

float TargetBoard::Height(float u, float v) const {
  float h = Unseated(u, v);
  if (!seated_ || seats_.width <= 0.0f) return h;
  for (const Opening& o : openings_) {
    if (o.radius <= 0.0f) continue;
    const float d = std::hypot(u - o.u, v - o.v);
    const float flat = o.radius + seats_.width, outer = flat + seats_.blend;
    if (d >= outer) continue;
    float keep = 1.0f;  // how much of the seat is left at d
    if (d > flat && seats_.blend > 0.0f) {
      const float t = (d - flat) / seats_.blend;
      keep = 1.0f - t * t * (3.0f - 2.0f * t);
    }
    // The plane that touches the V at the opening's centre, as deep as the bowl is at the rim: level
    // on the centre line, where it meets the undrawn board at the rim's top and bottom, and along the
    // slope on a flank, which is all but flat across an opening.
    const float e = 0.002f;
    const float slope = (Vee(o.u + e) - Vee(o.u - e)) / (2.0f * e);
    const float seat = Vee(o.u) + slope * (u - o.u) - Bowl(o, o.radius);
    h += (seat - h) * keep;
  }
  return h;
}

float TargetBoard::Vee(float u) const {
  // The V is rounded at its crease: a ball landing on the centre line rests on a level surface
  // rather than on the edge between two slopes, which would kick it to one side.
  const float crease = 0.03f;
  const float rounded = std::sqrt(u * u + crease * crease) - crease;
  return vDepth_ * rounded / (std::sqrt(width_ * width_ * 0.25f + crease * crease) - crease);
}

float TargetBoard::Bowl(const Opening& o, float d) const {
  const float outer = o.radius + bowlWidth_;
  return bowlDepth_ > 0.0f && d < outer ? bowlDepth_ * (1.0f - d / outer) : 0.0f;
}

float TargetBoard::Unseated(float u, float v) const {
  float h = Vee(u);
  for (const Opening& o : openings_) {
    if (o.radius > 0.0f) h -= Bowl(o, std::hypot(u - o.u, v - o.v));
  }
  return h;
}

glm::vec3 TargetBoard::Surface(float u, float v) const {
  return {u, v * std::sin(angle_) + Height(u, v), -v * std::cos(angle_)};
}

glm::vec3 TargetBoard::Normal(float u, float v) const {
  const float e = 0.002f;
  const float hu = (Height(u + e, v) - Height(u - e, v)) / (2.0f * e);
  const float hv = (Height(u, v + e) - Height(u, v - e)) / (2.0f * e);
  const float c = std::cos(angle_), s = std::sin(angle_);
  // The cross product of the surface's tangents along u and along v.
  return glm::normalize(glm::vec3(-hu * c, c, s + hv));
}

float TargetBoard::LipHeight(float u, float v) const {
  float best = 0.0f;
  for (const Opening& o : openings_) {
    if (o.radius <= 0.0f || o.lip <= 0.0f || o.lipRun <= 0.0f) continue;
    const float d = std::hypot(u - o.u, v - o.v), inner = LipInner(o);
    if (d < inner - 1e-4f || d > inner + o.lipRun) continue;
    const float delta = FromDownhill(u - o.u, v - o.v);
    if (std::abs(delta) > o.lipArc * 0.5f) continue;
    // Tapered to nothing at its ends, so no ball can come to rest on a corner.
    const float taper = std::sqrt(std::max(0.05f, std::cos(glm::pi<float>() * delta / o.lipArc)));
    const float along = std::clamp((d - inner) / o.lipRun, 0.0f, 1.0f);
    best = std::max(best, o.lip * taper * (1.0f - along));
  }
  return best;
}

std::shared_ptr<engine::Mesh> TargetBoard::BuildMesh() const {
  const int nx = std::max(1, static_cast<int>(std::round(width_ / cell_)));
  const int nv = std::max(1, static_cast<int>(std::round(length_ / cell_)));
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->kind = engine::Mesh::Kind::Custom;
  // Written so that columns i and nx - i come out as exact negatives of each other: a grid that is
  // off by a rounding step on one side puts different cells inside the openings on the two sides.
  auto gridU = [&](int i) { return static_cast<float>(2 * i - nx) * (width_ * 0.5f) / static_cast<float>(nx); };
  auto gridV = [&](int j) { return length_ * static_cast<float>(j) / static_cast<float>(nv); };
  auto insideRound = [&](float u, float v) {
    for (const Opening& o : openings_) {
      if (o.radius > 0.0f && std::hypot(u - o.u, v - o.v) < o.radius) return &o;
    }
    return static_cast<const Opening*>(nullptr);
  };
  auto insideRect = [&](float u, float v) {
    for (const Opening& o : openings_) {
      if (o.radius <= 0.0f && std::abs(u - o.u) < o.halfWidth && std::abs(v - o.v) < o.halfLength) return true;
    }
    return false;
  };
  // Grid points inside a round opening move out onto its circle, so the cells around it end on the
  // rim itself.
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i <= nx; ++i) {
      float u = gridU(i), v = gridV(j);
      if (const Opening* o = insideRound(u, v)) {
        const float du = u - o->u, dv = v - o->v;
        const float d = std::hypot(du, dv);
        if (d > 1e-6f) {
          u = o->u + du / d * o->radius;
          v = o->v + dv / d * o->radius;
        }
      }
      mesh->vertices.push_back(Surface(u, v));
      mesh->normals.push_back(Normal(u, v));
      mesh->uvs.emplace_back((u + width_ * 0.5f) / width_, v / length_);
    }
  }
  auto id = [&](int i, int j) { return static_cast<std::uint32_t>(j * (nx + 1) + i); };
  // A cell with two corners moved onto the same point of a rim has a triangle without area: left out.
  auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& p = mesh->vertices[a];
    if (glm::length(glm::cross(mesh->vertices[b] - p, mesh->vertices[c] - p)) <= 1e-6f) return;
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  };
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nx; ++i) {
      const Opening* corners[4] = {insideRound(gridU(i), gridV(j)), insideRound(gridU(i + 1), gridV(j)),
                                   insideRound(gridU(i), gridV(j + 1)), insideRound(gridU(i + 1), gridV(j + 1))};
      // A cell wholly in a round opening goes; one across its rim stays, its inner corners on the rim.
      if (corners[0] && corners[1] && corners[2] && corners[3]) continue;
      const float cu = 0.5f * (gridU(i) + gridU(i + 1)), cv = 0.5f * (gridV(j) + gridV(j + 1));
      if (insideRect(cu, cv)) continue;
      // Counter-clockwise seen from above the board. The cells' diagonals mirror at the centre line,
      // so the surface is the same on both sides and a straight shot is not pushed to one side.
      if (cu < 0.0f) {
        triangle(id(i, j), id(i + 1, j), id(i + 1, j + 1));
        triangle(id(i, j), id(i + 1, j + 1), id(i, j + 1));
      } else {
        triangle(id(i, j), id(i + 1, j), id(i, j + 1));
        triangle(id(i + 1, j), id(i + 1, j + 1), id(i, j + 1));
      }
    }
  }
  // The lips: a steep inner face at the rim (on the drawn board, beyond its seat) and a gentle slope
  // down the board from its crest.
  for (const Opening& o : openings_) {
    if (o.radius <= 0.0f || o.lip <= 0.0f) continue;
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    for (int k = 0; k <= kLipSteps; ++k) {
      // Steps k and kLipSteps - k mirror exactly (sine is odd, cosine even).
      const float delta = o.lipArc * static_cast<float>(2 * k - kLipSteps) / (2.0f * kLipSteps);
      const float cu = std::sin(delta), cv = -std::cos(delta), inner = LipInner(o);
      const float u0 = o.u + cu * inner, v0 = o.v + cv * inner;
      const float u1 = o.u + cu * (inner + o.lipRun), v1 = o.v + cv * (inner + o.lipRun);
      const glm::vec3 rim = Surface(u0, v0);
      const float crest = LipHeight(u0 + cu * 1e-4f, v0 + cv * 1e-4f);
      mesh->vertices.push_back(rim);
      mesh->vertices.push_back(rim + Normal(u0, v0) * crest);
      mesh->vertices.push_back(Surface(u1, v1));
      for (int n = 0; n < 3; ++n) mesh->normals.push_back(Normal(u0, v0));
      mesh->uvs.emplace_back((u0 + width_ * 0.5f) / width_, v0 / length_);
      mesh->uvs.emplace_back((u0 + width_ * 0.5f) / width_, v0 / length_);
      mesh->uvs.emplace_back((u1 + width_ * 0.5f) / width_, v1 / length_);
    }
    for (int k = 0; k < kLipSteps; ++k) {
      const std::uint32_t a = base + 3 * k, b = a + 3;
      // Inner face (rim to crest), then the outer slope (crest to its foot). The diagonals of the
      // two halves mirror at the downhill line, as the board's do at the centre line.
      if (2 * k < kLipSteps) {
        triangle(a, b, b + 1), triangle(a, b + 1, a + 1);
        triangle(a + 1, b + 1, b + 2), triangle(a + 1, b + 2, a + 2);
      } else {
        triangle(a, b, a + 1), triangle(b, b + 1, a + 1);
        triangle(a + 1, b + 1, a + 2), triangle(b + 1, b + 2, a + 2);
      }
    }
  }
  return mesh;
}

std::shared_ptr<engine::Mesh> TargetBoard::RimMesh(const Opening& o, float width, float lift) const {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->kind = engine::Mesh::Kind::Custom;
  if (o.radius <= 0.0f) return mesh;
  constexpr int kRadial = 4;
  for (int k = 0; k <= kRimSteps; ++k) {
    const float phi = glm::two_pi<float>() * static_cast<float>(k) / kRimSteps;
    for (int r = 0; r < kRadial; ++r) {
      const float radius = o.radius + width * static_cast<float>(r) / (kRadial - 1);
      const float u = o.u + std::cos(phi) * radius, v = o.v + std::sin(phi) * radius;
      const glm::vec3 n = Normal(u, v);
      // Just outside the rim, so the band lies on the lip's crest where there is one.
      const float up = LipHeight(u + std::cos(phi) * 1e-4f, v + std::sin(phi) * 1e-4f);
      mesh->vertices.push_back(Surface(u, v) + n * (up + lift));
      mesh->normals.push_back(n);
      mesh->uvs.emplace_back(static_cast<float>(k) / kRimSteps, static_cast<float>(r) / (kRadial - 1));
    }
  }
  for (int k = 0; k < kRimSteps; ++k) {
    for (int r = 0; r + 1 < kRadial; ++r) {
      const auto a = static_cast<std::uint32_t>(k * kRadial + r), b = a + kRadial;
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
  return mesh;
}

}  // namespace rolvex
