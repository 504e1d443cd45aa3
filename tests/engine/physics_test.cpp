/*
 * Drives the physics world through whole frames and compares motion, contacts, shapes and world
 * membership with values worked out by hand. The fixture loads an empty scene, and its helpers
 * build boxes and balls from colliders, with a Rigidbody where the thing should move. Steps then
 * advances the world one fixed step per frame, after which the tests read positions and velocities
 * back. Contact callbacks land in a Journal that a Recorder component shares with the test. Tests
 * that loop over cases destroy their objects at the end of a round, because the next round builds
 * at the same places.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::MeshCollider;
using engine::PhysicsMaterial;
using engine::Rigidbody;
using engine::SphereCollider;

constexpr float kStep = 0.02f;  // the engine's default fixed step; one step per frame below

// Counts what an object hears. Kept in a shared log so that it survives the object.
struct Journal {
  struct Entry {
    std::string kind;  // "enter", "exit", "trigger-enter", "trigger-exit"
    std::string otherTag;
    // Meant for comparing addresses; the collider may be gone by the time the journal is read, so
    // don't dereference it.
    const Collider* otherCollider;
    glm::vec3 normal{0.0f};  // first contact, collisions only
    glm::vec3 relativeVelocity{0.0f};
  };
  std::vector<Entry> entries;
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
};

// Writes the callbacks its object receives into the shared journal. Tags are copied as strings
// during the callback, so an entry stays readable after the other object is destroyed.
struct Recorder : engine::Component {
  explicit Recorder(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
  void OnCollisionEnter(const Collision& c) override {
    journal->entries.push_back({"enter", c.gameObject->tag(), c.collider,
                                c.contacts.empty() ? glm::vec3(0.0f) : c.contacts[0].normal, c.relativeVelocity});
    // Runs after the entry is stored: a handler that destroys the other object still leaves its
    // own enter on record.
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit(const Collision& c) override {
    journal->entries.push_back({"exit", c.gameObject->tag(), c.collider, glm::vec3(0.0f), c.relativeVelocity});
  }
  void OnTriggerEnter(Collider& other) override {
    // Normal and relative velocity keep their zero defaults here, as a trigger callback delivers
    // just the other collider.
    journal->entries.push_back({"trigger-enter", other.gameObject().tag(), &other});
  }
  void OnTriggerExit(Collider& other) override {
    journal->entries.push_back({"trigger-exit", other.gameObject().tag(), &other});
  }
  std::shared_ptr<Journal> journal;
  std::function<void(const Collision&)> onEnter;
};

// Adds a force in every fixed update, as game code pushing a ball does.
struct Pusher : engine::Component {
  // The body is looked up on the same object and used without a null check, so a Pusher needs a
  // Rigidbody beside it.
  void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
  glm::vec3 force{0.0f};
  Rigidbody::ForceMode mode = Rigidbody::ForceMode::Force;
};

class PhysicsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Objects the tests create go into this empty scene; the unloading test refers to it by the
    // same name.
    LoadScene("Physics", [](engine::Scene&) {});
  }

  // Builds a box without a Rigidbody, which makes it static. The position is the centre and the
  // size holds full edge lengths: centre y -0.5 with height 1 puts the top at 0.
  static GameObject* StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                               const std::string& tag = "Untagged") {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // A floor whose top is at y = 0.
  static GameObject* Floor(const std::string& tag = "Floor") {
    return StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, tag);
  }
  // Returns the body rather than the object; gravity is left at the body's default, so tests in
  // free space switch it off themselves.
  static Rigidbody* Ball(glm::vec3 position, float radius = 0.1f, const std::string& tag = "Ball") {
    GameObject* o = GameObject::Create("Ball");
    o->SetTag(tag);
    o->transform().SetPosition(position);
    o->AddComponent<SphereCollider>()->radius = radius;
    return o->AddComponent<Rigidbody>();
  }
  // The test and the Recorder both own the journal, so it can still be read once the object has
  // been destroyed. Listeners added earlier to the same object are told first.
  static std::shared_ptr<Journal> Listen(GameObject* o) {
    auto journal = std::make_shared<Journal>();
    o->AddComponent<Recorder>(journal);
    return journal;
  }
  void Steps(int n) { Frames(n, kStep); }

  // Highest point of the ball over the given number of steps.
  float PeakHeight(Rigidbody* ball, int steps) {
    // Starts below any height a test reaches, so the first sample replaces it. The result is the
    // height of the ball's centre, not of its underside.
    float peak = -1e9f;
    for (int i = 0; i < steps; ++i) {
      Steps(1);
      peak = std::max(peak, ball->position().y);
    }
    return peak;
  }
};

// ---- motion ----

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatUseIt) {
  Rigidbody* falling = Ball({0.0f, 10.0f, 0.0f});
  Rigidbody* floating = Ball({5.0f, 10.0f, 0.0f});
  floating->useGravity = false;
  Steps(50);  // one second
  // Exact free fall covers 4.905 m in one second. Updating the speed once per step shifts that by
  // about 9.81 * 1 * 0.02 / 2 = 0.098 m, which the tolerance has to cover.
  EXPECT_NEAR(falling->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(falling->transform().position().y, falling->position().y);
  EXPECT_FLOAT_EQ(floating->position().y, 10.0f);
  EXPECT_EQ(floating->velocity(), glm::vec3(0.0f));

  // Switched at run time, and the world's gravity itself.
  falling->useGravity = false;
  const float vy = falling->velocity().y;
  Steps(10);
  EXPECT_FLOAT_EQ(falling->velocity().y, vy);
  floating->useGravity = true;
  engine::Physics::world().SetGravity({0.0f, 0.0f, 2.0f});
  // Fifty steps at 2 m/s² give 2 m/s along z. The floating ball had not moved before, so a y speed
  // could come only from the old gravity.
  Steps(50);
  EXPECT_NEAR(floating->velocity().z, 2.0f, 0.01f);
  EXPECT_NEAR(floating->velocity().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRules) {
  struct Case {
    Rigidbody::ForceMode mode;
    float mass;
    glm::vec3 expected;  // velocity change from (3, 0, 0) applied once
  };
  // A mass other than 1 separates the modes: with 2.5 the same vector gives 1.2, 3, 0.024 and 0.06
  // m/s.
  const std::vector<Case> cases = {
      {Rigidbody::ForceMode::Impulse, 1.0f, {3.0f, 0, 0}},
      {Rigidbody::ForceMode::Impulse, 2.5f, {1.2f, 0, 0}},
      {Rigidbody::ForceMode::VelocityChange, 2.5f, {3.0f, 0, 0}},
      {Rigidbody::ForceMode::Force, 2.5f, {3.0f / 2.5f * kStep, 0, 0}},  // acts over one step only
      {Rigidbody::ForceMode::Acceleration, 2.5f, {3.0f * kStep, 0, 0}},
  };
  for (const Case& c : cases) {
    Rigidbody* rb = Ball({0.0f, 0.0f, 0.0f});
    rb->useGravity = false;
    rb->mass = c.mass;
    Steps(1);
    rb->AddForce({3.0f, 0.0f, 0.0f}, c.mode);
    // Three steps show that a force is dropped after the step it acted in; if it were kept, Force
    // would reach 0.072 instead of 0.024.
    Steps(3);
    const glm::vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    // The next ball starts at the same point and would collide with this one if it were still
    // there.
    engine::DestroyImmediate(&rb->gameObject());
  }
}

TEST_F(PhysicsTest, ContinuousForceAccumulatesOverSteps) {
  Rigidbody* rb = Ball({0.0f, 0.0f, 0.0f});
  rb->useGravity = false;
  rb->mass = 2.0f;
  auto* pusher = rb->gameObject().AddComponent<Pusher>();
  pusher->force = {10.0f, 0.0f, 0.0f};
  Steps(50);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);             // F/m * 1 s
  // The acceleration is 10 / 2 = 5 m/s². Moving with the speed already updated in each step gives
  // 5 * 0.02² * (50 * 51 / 2) = 2.55 m rather than 2.5, hence the tolerance of 0.06.
  EXPECT_NEAR(rb->position().x, 0.5f * 5.0f * 1.0f, 0.06f);  // a t^2 / 2
  pusher->SetEnabled(false);
  Steps(10);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, DragSlowsAndMassChangesApplyAtTheNextStep) {
  Rigidbody* rb = Ball({0.0f, 0.0f, 0.0f});
  rb->useGravity = false;
  rb->drag = 1.0f;
  rb->SetVelocity({4.0f, 0.0f, 0.0f});
  Steps(50);
  // Continuous decay gives 4 / e = 1.472 m/s, while a factor of 0.98 per step gives 4 * 0.98^50 =
  // 1.457. The tolerance admits both forms of drag.
  EXPECT_NEAR(rb->velocity().x, 4.0f * std::exp(-1.0f), 0.05f);
  rb->drag = 0.0f;
  rb->mass = 4.0f;
  rb->SetVelocity({0.0f, 0.0f, 0.0f});
  auto* pusher = rb->gameObject().AddComponent<Pusher>();
  pusher->force = {8.0f, 0.0f, 0.0f};
  Steps(50);
  // 8 / 4 = 2 m/s² for one second. Had the drag of 1 stayed in force, the speed would have reached
  // only about 1.26.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Rigidbody* rb = Ball({0.0f, 0.0f, 0.0f});
  rb->useGravity = false;
  rb->SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(5);
  rb->transform().SetPosition({5.0f, 5.0f, 5.0f});
  Steps(1);
  // The jump is followed by one ordinary step at 1 m/s, hence 5.02. If the 4.9 m jump counted as
  // motion, the speed would come out near 245 m/s.
  EXPECT_NEAR(rb->position().x, 5.0f + kStep, 1e-4f);
  EXPECT_FLOAT_EQ(rb->position().y, 5.0f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->transform().position().x, 5.0f + kStep, 1e-4f);
}

// ---- contacts ----

TEST_F(PhysicsTest, BallDroppedOnFloorComesToRestWithOneContact) {
  GameObject* floor = Floor();
  Rigidbody* ball = Ball({0.0f, 0.5f, 0.0f}, 0.1f);
  auto ballJournal = Listen(&ball->gameObject());
  auto floorJournal = Listen(floor);
  // The ball's centre falls 0.4 m and lands at about sqrt(2 * 9.81 * 0.4) = 2.8 m/s, which is why
  // the approach speed below must exceed 2. The rest of the five seconds lets it settle and fall
  // asleep.
  Steps(250);
  EXPECT_NEAR(ball->position().y, 0.1f, 0.01f);
  EXPECT_LT(glm::length(ball->velocity()), 0.01f);
  EXPECT_TRUE(ball->IsSleeping());
  // Counts entries of every kind, so an exit caused by a tiny bounce or by falling asleep would
  // fail here too.
  ASSERT_EQ(ballJournal->entries.size(), 1u);
  EXPECT_EQ(ballJournal->entries[0].kind, "enter");
  EXPECT_EQ(ballJournal->entries[0].otherTag, "Floor");
  EXPECT_GT(ballJournal->entries[0].normal.y, 0.9f);            // from the floor towards the ball
  EXPECT_GT(ballJournal->entries[0].relativeVelocity.y, 2.0f);  // the floor approaches, seen from the ball
  ASSERT_EQ(floorJournal->entries.size(), 1u);
  EXPECT_EQ(floorJournal->entries[0].otherTag, "Ball");
  EXPECT_LT(floorJournal->entries[0].normal.y, -0.9f);

  // Lifted off, it leaves contact once.
  ball->transform().SetPosition({0.0f, 2.0f, 0.0f});
  Steps(2);
  EXPECT_EQ(ballJournal->Count("exit"), 1);
  EXPECT_EQ(floorJournal->Count("exit"), 1);
}

TEST_F(PhysicsTest, SlowRollingBallKeepsRollingUnlessRollingFrictionStopsIt) {
  for (float rollingFriction : {0.0f, 0.005f}) {
    GameObject* floor = Floor();
    // Set on the floor and the ball alike, so that neither side of the pair is left with its
    // default value.
    floor->GetComponent<Collider>()->material.rollingFriction = rollingFriction;
    Rigidbody* ball = Ball({0.0f, 0.1f, 0.0f}, 0.1f);
    ball->GetComponent<Collider>()->material.rollingFriction = rollingFriction;
    ball->SetVelocity({0.5f, 0.0f, 0.0f});
    Steps(200);  // 4 s: long enough for a body at rest to fall asleep
    if (rollingFriction == 0.0f) {
      EXPECT_FALSE(ball->IsSleeping());
      // 0.5 * 5 / 7 is 0.357 m/s, which covers about 1.43 m in four seconds; the limits 0.3 and
      // 1.2 sit a little below these.
      EXPECT_GT(ball->velocity().x, 0.3f);  // sliding turns into rolling at 5/7 of the speed
      EXPECT_GT(ball->position().x, 1.2f);
    } else {
      EXPECT_LT(glm::length(ball->velocity()), 0.01f);
      EXPECT_LT(ball->position().x, 0.6f);
    }
    engine::DestroyImmediate(floor);
    engine::DestroyImmediate(&ball->gameObject());
  }
}

TEST_F(PhysicsTest, RestitutionFollowsTheCombinedBounciness) {
  using Combine = PhysicsMaterial::Combine;
  struct Case {
    float ball, floor;
    Combine floorCombine;
    float minPeak, maxPeak;  // after a drop from 1 m
  };
  // The rebound height is the drop height times the square of the combined bounciness: 1 returns
  // to 1 m, 0.5 to 0.25 m. A minimum of -1 lies below the height of 0 at which a ball without
  // bounce stays.
  const std::vector<Case> cases = {
      {1.0f, 1.0f, Combine::Average, 0.8f, 1.05f},
      {0.0f, 0.0f, Combine::Average, -1.0f, 0.12f},
      {1.0f, 0.0f, Combine::Average, 0.15f, 0.35f},  // (1 + 0) / 2 -> a quarter of the height
      {1.0f, 0.0f, Combine::Maximum, 0.8f, 1.05f},
      {1.0f, 0.0f, Combine::Minimum, -1.0f, 0.12f},
  };
  for (const Case& c : cases) {
    GameObject* floor = Floor();
    PhysicsMaterial floorMaterial;
    floorMaterial.bounciness = c.floor;
    floorMaterial.bounceCombine = c.floorCombine;
    floor->GetComponent<Collider>()->SetMaterial(floorMaterial);
    Rigidbody* ball = Ball({0.0f, 1.1f, 0.0f}, 0.1f);
    ball->GetComponent<Collider>()->material.bounciness = c.ball;
    // Past the landing (about 0.45 s), then watch the first bounce.
    Steps(30);
    // The steps before this skip the fall, since the starting height would otherwise count as the
    // peak. A full bounce tops out at about 0.9 s and a half one at 0.68 s, both inside the window
    // from 0.6 to 1.8 s. Subtracting the radius measures from the ball's underside.
    const float peak = PeakHeight(ball, 60) - 0.1f;
    EXPECT_GT(peak, c.minPeak) << c.ball << " on " << c.floor << " combine " << static_cast<int>(c.floorCombine);
    EXPECT_LT(peak, c.maxPeak) << c.ball << " on " << c.floor << " combine " << static_cast<int>(c.floorCombine);
    engine::DestroyImmediate(floor);
    engine::DestroyImmediate(&ball->gameObject());
  }
}

TEST_F(PhysicsTest, ContinuousDetectionStopsSmallFastBallsAtThinWalls) {
  struct Case {
    float radius, speed, angleDegrees;
  };
  // At 40 m/s a ball travels 0.8 m per step, twenty times the width of the smallest one, so
  // checking end positions alone could miss the wall.
  std::vector<Case> cases;
  for (float radius : {0.02f, 0.05f, 0.1f}) {
    for (float speed : {5.0f, 20.0f, 40.0f}) {
      for (float angle : {0.0f, 30.0f, 60.0f}) cases.push_back({radius, speed, angle});
    }
  }
  // A wall 2 cm thick across x = 2.
  StaticBox("Wall", {2.0f, 0.0f, 0.0f}, {0.02f, 10.0f, 10.0f});
  for (const Case& c : cases) {
    Rigidbody* ball = Ball({0.0f, 0.0f, 0.0f}, c.radius);
    ball->useGravity = false;
    ball->SetCollisionDetectionMode(Rigidbody::CollisionDetectionMode::Continuous);
    const float a = glm::radians(c.angleDegrees);
    ball->SetVelocity(c.speed * glm::vec3(std::cos(a), std::sin(a), 0.0f));
    // Two seconds are enough for the slowest case: 5 m/s at 60 degrees advances 2.5 m/s along x
    // and needs 0.8 s. That path meets the wall at y = 3.46, still below its edge at 5.
    Steps(100);
    // 1.99 is the wall's near face, so the ball's centre may not even enter the wall.
    EXPECT_LT(ball->position().x, 2.0f - 0.01f) << "r " << c.radius << " v " << c.speed << " at " << c.angleDegrees;
    engine::DestroyImmediate(&ball->gameObject());
  }

  // Stopped at the moment of impact, it still bounces as its materials say.
  StaticBox("Board", {-2.0f, 0.0f, 0.0f}, {0.02f, 10.0f, 10.0f})->GetComponent<Collider>()->material.bounciness = 1.0f;
  Rigidbody* bouncer = Ball({0.0f, 0.0f, 0.0f}, 0.03f);
  bouncer->GetComponent<Collider>()->material.bounciness = 1.0f;
  bouncer->useGravity = false;
  bouncer->SetCollisionDetectionMode(Rigidbody::CollisionDetectionMode::Continuous);
  bouncer->SetVelocity({-40.0f, 0.0f, 0.0f});
  // The board is reached after 0.05 s, or two and a half steps, so five steps include part of the
  // way back.
  Steps(5);
  EXPECT_GT(bouncer->velocity().x, 30.0f);
  EXPECT_GT(bouncer->position().x, -1.9f);
  engine::DestroyImmediate(&bouncer->gameObject());

  // Without it, the same wall lets the fastest ball through.
  Rigidbody* ball = Ball({0.0f, 0.0f, 0.0f}, 0.05f);
  ball->useGravity = false;
  // The steps end at x = 1.6 and then 2.4, and at neither place does a radius of 0.05 reach the
  // wall between 1.99 and 2.01.
  ball->SetVelocity({40.0f, 0.0f, 0.0f});
  Steps(10);
  EXPECT_GT(ball->position().x, 2.0f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceToBothSidesAndPushesNothing) {
  for (bool ballIsTrigger : {false, true}) {  // a held ball is a trigger itself and must still be seen
    GameObject* zone = StaticBox("Zone", {2.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, "Zone");
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto zoneJournal = Listen(zone);
    Rigidbody* ball = Ball({0.0f, 0.0f, 0.0f});
    ball->GetComponent<Collider>()->SetTrigger(ballIsTrigger);
    ball->useGravity = false;
    ball->SetVelocity({2.0f, 0.0f, 0.0f});
    auto ballJournal = Listen(&ball->gameObject());
    // The ball touches the zone from x = 1.4 to 2.6, that is from 0.7 s to 1.3 s, and ends near x
    // = 4.
    Steps(100);  // passes the zone completely
    EXPECT_NEAR(ball->velocity().x, 2.0f, 1e-4f);
    EXPECT_GT(ball->position().x, 3.0f);
    // Fatal because the lines below index both entries. An overlap reported again on later steps
    // would also raise this count.
    ASSERT_EQ(zoneJournal->entries.size(), 2u) << ballIsTrigger;
    EXPECT_EQ(zoneJournal->entries[0].kind, "trigger-enter");
    EXPECT_EQ(zoneJournal->entries[1].kind, "trigger-exit");
    EXPECT_EQ(zoneJournal->entries[0].otherTag, "Ball");
    EXPECT_EQ(zoneJournal->entries[0].otherCollider, ball->GetComponent<Collider>());
    ASSERT_EQ(ballJournal->entries.size(), 2u);
    EXPECT_EQ(ballJournal->entries[0].kind, "trigger-enter");
    EXPECT_EQ(ballJournal->entries[1].kind, "trigger-exit");
    EXPECT_EQ(ballJournal->entries[0].otherTag, "Zone");
    engine::DestroyImmediate(zone);
    engine::DestroyImmediate(&ball->gameObject());
  }
}

TEST_F(PhysicsTest, BodyNeverTouchesItsOwnParts) {
  Rigidbody* ball = Ball({0.0f, 0.0f, 0.0f});
  ball->useGravity = false;
  GameObject* sensor = GameObject::Create("Sensor", &ball->transform());
  auto* sphere = sensor->AddComponent<SphereCollider>();
  // The sensor encloses the whole ball of radius 0.1, so a pairing of the body with itself would
  // show from the first step. It is added after the Rigidbody and must still join that body.
  sphere->radius = 0.3f;
  sphere->SetTrigger(true);
  auto journal = Listen(&ball->gameObject());
  Steps(5);
  EXPECT_EQ(sphere->attachedRigidbody(), ball);
  EXPECT_TRUE(journal->entries.empty());
}

TEST_F(PhysicsTest, StaticTriggerIgnoresStaticColliders) {
  GameObject* zone = StaticBox("Zone", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, "Zone");
  zone->GetComponent<Collider>()->SetTrigger(true);
  auto zoneJournal = Listen(zone);
  // Lies entirely inside the zone, but neither object has a Rigidbody, and such a pair must stay
  // unreported.
  StaticBox("Inside", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
  Steps(5);
  EXPECT_TRUE(zoneJournal->entries.empty());
}

TEST_F(PhysicsTest, SwitchingTriggerModeMidFlightDecidesWhetherTheBallPasses) {
  struct Case {
    bool wallStartsAsTrigger;
    bool switchBallInstead;  // the ball's own collider becomes a trigger
    bool passes;
  };
  const std::vector<Case> cases = {
      {true, false, false},  // the wall turns solid before the ball arrives: it bounces back
      {false, false, true},  // the wall turns into a trigger: the ball flies on
      {false, true, true},   // the ball turns into a trigger
  };
  for (const Case& c : cases) {
    GameObject* wall = StaticBox("Wall", {2.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f});
    auto* wallCollider = wall->GetComponent<Collider>();
    wallCollider->SetTrigger(c.wallStartsAsTrigger);
    wallCollider->material.bounciness = 1.0f;
    Rigidbody* ball = Ball({0.0f, 0.0f, 0.0f});
    ball->GetComponent<Collider>()->material.bounciness = 1.0f;
    ball->useGravity = false;
    ball->SetVelocity({4.0f, 0.0f, 0.0f});
    Steps(10);  // in flight, 1 m short of the wall
    if (c.switchBallInstead) {
      ball->GetComponent<Collider>()->SetTrigger(true);
    } else {
      wallCollider->SetTrigger(!c.wallStartsAsTrigger);
    }
    // Unhindered, the ball gets from x = 0.8 to 4.8 in this second. Against a solid wall its
    // centre turns back at 1.8, one radius before the face at 1.9.
    Steps(50);
    if (c.passes) {
      EXPECT_GT(ball->position().x, 2.5f) << c.wallStartsAsTrigger << c.switchBallInstead;
      EXPECT_NEAR(ball->velocity().x, 4.0f, 1e-3f);
    } else {
      EXPECT_LT(ball->position().x, 1.9f);
      EXPECT_LT(ball->velocity().x, -3.0f);
    }
    engine::DestroyImmediate(wall);
    engine::DestroyImmediate(&ball->gameObject());
  }
}

TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectEndsItsReports) {
  for (bool immediate : {false, true}) {
    // The ball exists first, so it hears of the contact before the floor does.
    Rigidbody* ball = Ball({0.0f, 0.3f, 0.0f});
    GameObject* floor = Floor();
    auto floorJournal = Listen(floor);
    // Added before the second listener so that it is told first; with an immediate destroy, the
    // later one then has nothing left to hear.
    auto destroyer = ball->gameObject().AddComponent<Recorder>(std::make_shared<Journal>());
    destroyer->onEnter = [immediate](const Collision& c) {
      if (immediate) {
        engine::DestroyImmediate(c.gameObject);
      } else {
        engine::Destroy(c.gameObject);
      }
    };
    auto ballJournal = Listen(&ball->gameObject());  // a second listener on the same object
    // The ball lands after about 0.2 s, which leaves ample time to drop below -1 once the floor is
    // gone.
    Steps(100);
    // Destroyed at once, nobody else hears of that contact; deferred, the same contact still
    // reaches everyone. Either way nothing follows, not even an exit.
    EXPECT_EQ(destroyer->journal->Count("enter"), 1);
    EXPECT_EQ(ballJournal->entries.size(), immediate ? 0u : 1u);
    EXPECT_EQ(floorJournal->entries.size(), immediate ? 0u : 1u);
    EXPECT_LT(ball->position().y, -1.0f);  // nothing holds it any more
    engine::DestroyImmediate(&ball->gameObject());
  }
}

TEST_F(PhysicsTest, ColliderReplacedUnderARestingBallStartsAFreshContact) {
  GameObject* floor = Floor();
  Rigidbody* ball = Ball({0.0f, 0.1f, 0.0f});
  auto journal = Listen(&ball->gameObject());
  Steps(20);
  ASSERT_EQ(journal->Count("enter"), 1);
  // No step may run between removing the old floor and adding the new one, or the ball would start
  // to fall.
  engine::DestroyImmediate(floor);
  Floor("NewFloor");  // takes the place, and the bookkeeping, of the old one
  Steps(20);
  EXPECT_EQ(journal->Count("enter"), 2);
  EXPECT_EQ(journal->entries.back().otherTag, "NewFloor");
  // Like a destroyed object, a replaced collider sends no exit; the second enter is the sole sign
  // of the change.
  EXPECT_EQ(journal->Count("exit"), 0);
  EXPECT_NEAR(ball->position().y, 0.1f, 0.01f);
}

TEST_F(PhysicsTest, HandlersMayChangeTheBodyTheyAreToldAbout) {
  struct Case {
    std::string name;
    std::function<void(Rigidbody*)> react;
    std::function<void(Rigidbody*)> check;
  };
  const std::vector<Case> cases = {
      {"catch",  // as a hole holds the ball: no gravity, no speed, no contact response
       [](Rigidbody* rb) {
         rb->useGravity = false;
         rb->SetVelocity(glm::vec3(0.0f));
         rb->GetComponent<Collider>()->SetTrigger(true);
       },
       [](Rigidbody* rb) {
         EXPECT_NEAR(rb->position().y, 0.1f, 0.05f);
         // Compared exactly: after the handler returns, neither gravity nor the response to the
         // contact being reported may add speed.
         EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
       }},
      {"kick up", [](Rigidbody* rb) { rb->SetVelocity({0.0f, 5.0f, 0.0f}); },
       [](Rigidbody* rb) { EXPECT_GT(rb->position().y, 0.5f); }},
      {"become a trigger", [](Rigidbody* rb) { rb->GetComponent<Collider>()->SetTrigger(true); },
       [](Rigidbody* rb) { EXPECT_LT(rb->position().y, -0.3f); }},
  };
  for (const Case& c : cases) {
    GameObject* floor = Floor();
    Rigidbody* ball = Ball({0.0f, 0.3f, 0.0f});
    auto journal = std::make_shared<Journal>();
    auto* recorder = ball->gameObject().AddComponent<Recorder>(journal);
    bool reacted = false;
    // The flag limits the reaction to the first contact, since a later landing would trigger it
    // again. The captured locals outlive the steps, and the recorder is destroyed along with the
    // ball at the end of the round.
    recorder->onEnter = [&](const Collision&) {
      if (!reacted) c.react(ball);
      reacted = true;
    };
    // Landing takes about 0.2 s, leaving 0.4 s for the reaction: a kick of 5 m/s then has the ball
    // near 1.3 m, and a ball turned trigger is well below the floor's top.
    Steps(30);
    ASSERT_TRUE(reacted) << c.name;
    c.check(ball);
    engine::DestroyImmediate(floor);
    engine::DestroyImmediate(&ball->gameObject());
  }
}

// ---- shapes ----

TEST_F(PhysicsTest, CompoundBodyRestsOnBothOfItsParts) {
  Floor();
  GameObject* body = GameObject::Create("Bench");
  body->transform().SetPosition({0.0f, 1.0f, 0.0f});
  std::vector<Collider*> legs;
  for (float x : {-1.0f, 1.0f}) {
    GameObject* leg = GameObject::Create("Leg", &body->transform());
    leg->transform().SetLocalPosition({x, 0.0f, 0.0f});
    auto* box = leg->AddComponent<BoxCollider>();
    box->size = glm::vec3(0.5f);
    legs.push_back(box);
  }
  // Added after the legs, so the body has to pick up colliders already present on its children.
  // Each leg reaches 0.25 below the body's origin, which is the resting height.
  auto* rb = body->AddComponent<Rigidbody>();
  auto journal = Listen(body);
  Steps(150);
  // Held up on one side only, it would tip over.
  EXPECT_NEAR(rb->position().y, 0.25f, 0.02f);
  // w is the cosine of half the rotation angle, so 0.999 allows about 5 degrees of tilt. The
  // absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_GT(std::fabs(rb->rotation().w), 0.999f);
  EXPECT_NEAR(legs[0]->transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(legs[1]->transform().position().y, 0.25f, 0.02f);
  EXPECT_EQ(legs[0]->attachedRigidbody(), rb);
  // The body's object hears of each part's contact.
  EXPECT_EQ(journal->Count("enter"), 2);
  EXPECT_EQ(journal->Count("exit"), 0);
}

TEST_F(PhysicsTest, MeshFloorHoldsABallButAMovingBodyRefusesAMesh) {
  GameObject* floor = GameObject::Create("MeshFloor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that their normals point up, towards the ball.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  Rigidbody* ball = Ball({0.5f, 1.0f, 0.3f}, 0.1f);
  ball->SetVelocity({1.0f, 0.0f, 1.0f});  // rolls across the diagonal shared by the two triangles
  Steps(150);
  EXPECT_NEAR(ball->position().y, 0.1f, 0.01f);

  GameObject* rock = GameObject::Create("Rock");
  rock->transform().SetPosition({-2.0f, 1.0f, -2.0f});
  auto* rockMesh = rock->AddComponent<MeshCollider>();
  rockMesh->vertices = mesh->vertices;
  rockMesh->indices = mesh->indices;
  Rigidbody* rockBody = rock->AddComponent<Rigidbody>();
  // One second of free fall takes the rock from 1 m to about -3.9 m.
  Steps(50);
  EXPECT_LT(rockBody->position().y, -1.0f);  // no shape: it falls through the floor
}

TEST_F(PhysicsTest, ShapesScaleWithTheTransform) {
  Floor();
  Rigidbody* ball = Ball({0.0f, 1.0f, 0.0f}, 0.1f);
  ball->transform().SetLocalScale(glm::vec3(3.0f));
  GameObject* box = StaticBox("Block", {3.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  box->transform().SetLocalScale({1.0f, 0.4f, 1.0f});
  Rigidbody* onBlock = Ball({3.0f, 1.0f, 0.0f}, 0.1f);
  // The first ball's radius becomes 0.1 * 3 = 0.3. The block's height becomes 0.4 around y = 0, so
  // its top is at 0.2 and the second ball rests one radius higher.
  Steps(100);
  EXPECT_NEAR(ball->position().y, 0.3f, 0.01f);
  EXPECT_NEAR(onBlock->position().y, 0.2f + 0.1f, 0.01f);

  // Rescaled at run time, body and static alike.
  ball->transform().SetLocalScale(glm::vec3(5.0f));
  box->transform().SetLocalScale({1.0f, 0.8f, 1.0f});
  // The larger shapes now overlap what they touched: a radius of 0.5 at height 0.3 sinks 0.2 into
  // the floor. These two seconds let the contacts push the balls out and settle.
  Steps(100);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.01f);
  EXPECT_NEAR(onBlock->position().y, 0.4f + 0.1f, 0.01f);
}

// ---- membership ----

TEST_F(PhysicsTest, DisabledOrInactiveCollidersLeaveTheWorld) {
  for (bool deactivate : {false, true}) {
    GameObject* floor = Floor();
    Rigidbody* ball = Ball({0.0f, 0.3f, 0.0f});
    Steps(50);
    const std::size_t count = engine::Physics::world().bodyCount();
    ASSERT_NEAR(ball->position().y, 0.1f, 0.01f);
    if (deactivate) {
      floor->SetActive(false);
    } else {
      floor->GetComponent<Collider>()->SetEnabled(false);
    }
    // Checked without a step in between, so the collider has to leave the world at once.
    EXPECT_EQ(engine::Physics::world().bodyCount(), count - 1);
    // A resting ball may be asleep, and a sleeping body would stay in the air although its support
    // has gone.
    ball->WakeUp();
    Steps(30);
    EXPECT_LT(ball->position().y, -0.5f) << deactivate;
    engine::DestroyImmediate(floor);
    engine::DestroyImmediate(&ball->gameObject());
  }
  // Destroying a floor that had already left the world must not remove it a second time.
  EXPECT_EQ(engine::Physics::world().bodyCount(), 0u);
}

TEST_F(PhysicsTest, UnloadingTheSceneEmptiesTheWorld) {
  Floor();
  Ball({0.0f, 0.1f, 0.0f});
  GameObject* zone = StaticBox("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
  zone->GetComponent<Collider>()->SetTrigger(true);
  Steps(5);
  // Floor, ball and zone: a trigger counts as a body in the world too.
  EXPECT_EQ(engine::Physics::world().bodyCount(), 3u);
  engine().scenes().UnloadScene("Physics");
  EXPECT_EQ(engine::Physics::world().bodyCount(), 0u);
}

TEST_F(PhysicsTest, MovedStaticColliderFollowsItsTransform) {
  GameObject* wall = StaticBox("Wall", {5.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f});
  Rigidbody* ball = Ball({0.0f, 0.0f, 0.0f});
  ball->useGravity = false;
  ball->SetVelocity({4.0f, 0.0f, 0.0f});
  Steps(5);
  wall->transform().SetPosition({2.0f, 0.0f, 0.0f});
  // With the wall still at x = 5 the ball would reach 4.4 here, so stopping before 1.95 proves
  // that the new place counts.
  Steps(50);
  EXPECT_LT(ball->position().x, 1.95f);
  engine::RaycastHit hit;
  // Cast at y = 1 to pass above the ball; the wall's near face is at 2 - 0.1 = 1.9.
  ASSERT_TRUE(engine::Physics::Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, hit));
  EXPECT_NEAR(hit.point.x, 1.9f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyMovesByMovePositionAndCarriesWhatItHits) {
  GameObject* paddle = StaticBox("Paddle", {0.0f, 0.0f, 0.0f}, {0.2f, 1.0f, 1.0f});
  auto* kinematic = paddle->AddComponent<Rigidbody>();
  kinematic->isKinematic = true;
  Rigidbody* ball = Ball({0.5f, 0.0f, 0.0f});
  ball->useGravity = false;
  for (int i = 1; i <= 20; ++i) {
    // A new target is given before every step, 0.1 m further on. The ball gaining over 4 m/s shows
    // that such a move carries speed, unlike a jump through the transform.
    kinematic->MovePosition({0.1f * i, 0.0f, 0.0f});  // 5 m/s
    Steps(1);
  }
  EXPECT_NEAR(paddle->transform().position().x, 2.0f, 1e-4f);
  EXPECT_GT(ball->velocity().x, 4.0f);
  EXPECT_GT(ball->position().x, 2.0f);

  // Through the transform it jumps, and gravity never moves it.
  paddle->transform().SetPosition({-5.0f, 3.0f, 0.0f});
  Steps(10);
  EXPECT_EQ(kinematic->position(), glm::vec3(-5.0f, 3.0f, 0.0f));
}

TEST_F(PhysicsTest, RaycastFindsTheClosestColliderAndItsBody) {
  Floor();
  GameObject* zone = StaticBox("Zone", {0.0f, 2.0f, 0.0f}, glm::vec3(1.0f), "Zone");
  zone->GetComponent<Collider>()->SetTrigger(true);
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition({3.0f, 1.0f, 0.0f});
  GameObject* part = GameObject::Create("Part", &body->transform());
  part->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  part->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
  body->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
  auto* rb = body->AddComponent<Rigidbody>();
  rb->useGravity = false;

  engine::RaycastHit hit;
  // No step has run since the objects were made, so queries must see new colliders straight away.
  // The zone's top is at 2.5, hence the distance of 2.5.
  ASSERT_TRUE(engine::Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
  EXPECT_EQ(hit.gameObject, zone);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  // The final false leaves triggers out, so the ray passes the zone and reaches the floor. The
  // direction has length 2, which must not shift the hit point.
  ASSERT_TRUE(engine::Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 10.0f, hit, false));
  EXPECT_EQ(hit.gameObject->name(), "Floor");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // Two metres from y = 5 end at y = 3, above the zone's top.
  EXPECT_FALSE(engine::Physics::Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.0f, hit));

  // Through the compound: the child part is named as the collider hit.
  ASSERT_TRUE(engine::Physics::Raycast({3.0f, 5.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
  // At z = 1 the ray misses the body's own box, which ends at z = 0.25, and meets the part, whose
  // top is 1 + 0.25. The part is reported as the object, the parent's body as the rigidbody.
  EXPECT_EQ(hit.gameObject, part);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
}

}  // namespace
