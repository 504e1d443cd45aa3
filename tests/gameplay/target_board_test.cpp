#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "gameplay/target_board.h"

namespace {

using rolvex::TargetBoard;

// A board like the table's: a deep V, an opening on its crease with a lip, and one on its flank.
nlohmann::json Board(bool seated) {
  nlohmann::json j = {{"width", 0.5},  {"length", 0.8},      {"angle", 35},       {"cell", 0.01},
                      {"vDepth", 0.13}, {"bowlDepth", 0.012}, {"bowlWidth", 0.035}};
  j["openings"] = {{{"u", 0.0}, {"v", 0.3}, {"radius", 0.055}, {"lip", 0.02}, {"lipArc", 120}, {"lipRun", 0.06}},
                   {{"u", 0.165}, {"v", 0.54}, {"radius", 0.05}, {"lip", 0.02}, {"lipArc", 120}, {"lipRun", 0.06}}};
  if (seated) j["seats"] = {{"width", 0.016}, {"blend", 0.014}, {"lipGap", 0.015}, {"cell", 0.005}};
  return j;
}

// How far the points of a painted rim lie from the plane through three of them, at most.
float OffPlane(const engine::Mesh& rim) {
  const glm::vec3 a = rim.vertices.front(), b = rim.vertices[rim.vertices.size() / 3],
                  c = rim.vertices[2 * rim.vertices.size() / 3];
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  float worst = 0.0f;
  for (const glm::vec3& p : rim.vertices) worst = std::max(worst, std::abs(glm::dot(p - a, n)));
  return worst;
}

// The painted rim of each opening is a flat circle lying on the drawn board, on the V's crease and on
// its flank alike; without seats it bends over the V and the lip by centimetres.
TEST(TargetBoard, ThePaintedRimsAreFlatCirclesOnTheDrawnBoard) {
  const TargetBoard seated = TargetBoard::FromJson(Board(true)).Drawn();
  const TargetBoard bare = TargetBoard::FromJson(Board(false)).Drawn();
  for (std::size_t i = 0; i < seated.openings().size(); ++i) {
    SCOPED_TRACE(i == 0 ? "on the crease" : "on the flank");
    const auto& o = seated.openings()[i];
    EXPECT_LT(OffPlane(*seated.RimMesh(o, 0.012f, 0.0f)), 0.0015f);
    EXPECT_GT(OffPlane(*bare.RimMesh(bare.openings()[i], 0.012f, 0.0f)), 0.01f);
    // The band lies on the board, not over or under it, all round.
    for (float phi = 0.0f; phi < 6.28f; phi += 0.3f) {
      const float u = o.u + std::cos(phi) * (o.radius + 0.006f), v = o.v + std::sin(phi) * (o.radius + 0.006f);
      EXPECT_NEAR(seated.LipHeight(u, v), 0.0f, 1e-6f) << "the lip starts beyond the painted rim";
    }
    // Away from the opening the seat has given way to the board as it was.
    EXPECT_NEAR(seated.Height(o.u + 0.1f, o.v), bare.Height(o.u + 0.1f, o.v), 1e-6f);
  }
}

// The balls meet the board as it was tuned: the seats and the lip's gap are only drawn.
TEST(TargetBoard, TheBoardTheBallsMeetHasNoSeats) {
  const auto touched = TargetBoard::FromJson(Board(true)).BuildMesh();
  const auto bare = TargetBoard::FromJson(Board(false)).BuildMesh();
  ASSERT_EQ(touched->vertices.size(), bare->vertices.size());
  for (std::size_t i = 0; i < touched->vertices.size(); ++i) ASSERT_EQ(touched->vertices[i], bare->vertices[i]) << i;
  EXPECT_EQ(touched->indices, bare->indices);
  // The drawn one differs, and only near the openings.
  const TargetBoard drawn = TargetBoard::FromJson(Board(true)).Drawn();
  EXPECT_LT(drawn.Height(0.055f, 0.3f), TargetBoard::FromJson(Board(false)).Height(0.055f, 0.3f) - 0.01f);
}

}  // namespace
