/*
 * Drives tweens one fixed frame at a time and checks where objects stand, which callbacks have run
 * and which tweens are still alive. A static Tween call registers work on the current engine; each
 * later frame steps it, writes the eased value to the transform or hands it to a callback, and
 * reports the end once. Named animations take the same road, but their tracks come from JSON
 * files, and their end can also be sent as a message to the object's components. Most tests stop
 * one frame short of an expected end and then take that last frame, so both an early and a late
 * finish would show.
 */
#include "engine/tween.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "support/log_capture.h"
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/random.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::TweenOptions;

// Must equal the time by which the fixture's Frames() advances the engine, since the frame counts
// below are worked out from it.
constexpr float kFrame = 1.0f / 60.0f;

// Rounds because the float quotient can fall just below a whole number: 0.25 s has to give 15
// frames, and truncation might give 14.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

// Counts the end-of-animation messages an object's component receives.
struct Receiver : engine::Component {
  int launchComplete = 0;
  int shakeEnd = 0;
  // Registered in Awake, so the names are known before any animation is played on the object.
  void Awake() override {
    RegisterMessage("LaunchComplete", [this](const std::string&) { ++launchComplete; });
    RegisterMessage("ShakeEnd", [this](const std::string&) { ++shakeEnd; });
  }
};

using testing_support::LogCapture;

// Reads the animation files the game ships, so expectations taken from them follow a change of the
// data. A missing file makes parse throw, which fails the test.
nlohmann::json ShippedAnimation(const std::string& name) {
  std::ifstream in(std::string(ROLVEX_RESOURCE_DIR) + "/Animations/" + name + ".json");
  return nlohmann::json::parse(in);
}

// Seconds until every track of a shipped animation has ended (delay + duration x cycles).
float AnimationLength(const std::string& name) {
  const auto doc = ShippedAnimation(name);
  float longest = 0.0f;
  for (const auto& t : doc.at("tracks")) {
    // loops counts the repeats after the first cycle: delay 0.1, duration 0.5 and loops 1 give 0.1
    // + 0.5 x 2 = 1.1 s. An endless track (-1) would count as zero cycles, so this suits only
    // animations that end.
    const float cycles = static_cast<float>(t.value("loops", 0) + 1);
    longest = std::max(longest, t.value("delay", 0.0f) + t.value("duration", 1.0f) * cycles);
  }
  return longest;
}

class TweenTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene("S", [](engine::Scene&) {});
    box = GameObject::Create("Box");
  }

  void Seconds(float s) { Frames(FramesFor(s)); }

  // Owned by the scene, so the pointer must not be used once a test has destroyed the object.
  GameObject* box = nullptr;
};

// ---- easing curves ----

TEST(TweenEase, CurvesHitTheirKnownValuesAndPinTheEnds) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values can be worked out by hand: InOutQuad at 0.25 is 2 x 0.25 x 0.25 = 0.125, and
  // OutCubic at 0.5 is 1 - 0.5 x 0.5 x 0.5 = 0.875.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
      {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start first
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    // The ends are compared exactly, unlike the values between them, because a tween has to land
    // on its target without a rounding error. Progress past 1 is held at 1.
    EXPECT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST(TweenEase, NamesFromDataFilesMapToTheirCurves) {
  // Names are accepted with a small or a capital first letter.
  EXPECT_EQ(engine::EaseFromName("outBack"), Ease::OutBack);
  EXPECT_EQ(engine::EaseFromName("InOutSine"), Ease::InOutSine);
  EXPECT_EQ(engine::EaseFromName("linear"), Ease::Linear);
  EXPECT_EQ(engine::EaseFromName("outBounce"), Ease::OutBounce);
  EXPECT_FALSE(engine::TryEaseFromName("outWobble").has_value());
  // An unknown name falls back to OutQuad here; a caller that must notice the mistake uses
  // TryEaseFromName.
  EXPECT_EQ(engine::EaseFromName("outWobble"), Ease::OutQuad);
}

// ---- moves, timing and options ----

TEST_F(TweenTest, MoveLandsExactlyOnTargetAtItsDurationAndNotBefore) {
  // These decimals have no exact float form, so a move that merely added up its steps would be
  // likely to miss the target by a little and fail the exact comparison.
  box->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
  const glm::vec3 target{3.7f, -2.1f, 1.3f};
  int completions = 0;
  // Designated initializers have to follow the order in which TweenOptions declares its fields.
  Tween::MoveTo(*box, target, {.duration = 0.5f, .ease = Ease::InOutQuad, .onComplete = [&] { ++completions; }});
  Frames(29);
  EXPECT_NE(box->transform().localPosition(), target);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(Tween::IsTweening(*box));
  Frames(1);
  EXPECT_EQ(box->transform().localPosition(), target);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tween::IsTweening(*box));
  // Runs on well past the end to show that a finished tween neither writes the position nor calls
  // back again.
  Frames(30);
  EXPECT_EQ(box->transform().localPosition(), target);
  EXPECT_EQ(completions, 1);
}

// Starts a move from its first Update, as game components do.
struct Mover : engine::Component {
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    Tween::MoveTo(gameObject(), {1, 0, 0}, {.duration = 0.5f, .ease = Ease::Linear});
  }
};

TEST_F(TweenTest, MoveStartedInUpdateGetsNoTimeFromThatFrame) {
  box->AddComponent<Mover>();
  Frames(1);  // Start and the Update that starts the move
  // If the starting frame had counted, the box would already be at 1/30 = 0.033 and the move would
  // end a frame early.
  EXPECT_EQ(box->transform().localPosition().x, 0.0f);
  Frames(29);
  EXPECT_TRUE(Tween::IsTweening(*box));
  Frames(1);
  EXPECT_EQ(box->transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, EasingShapesTheWayThere) {
  struct Case {
    Ease ease;
    float midpoint;
  };
  for (const Case c : {Case{Ease::InQuad, 0.25f}, Case{Ease::OutCubic, 0.875f}}) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The previous case left the box at x = 2, the target, so it is put back to give this one a
    // way to go.
    box->transform().SetLocalPosition({0, 0, 0});
    Tween::MoveTo(*box, {2, 0, 0}, {.duration = 1.0f, .ease = c.ease});
    Frames(30);
    // Half of the duration gives 2 x 0.25 = 0.5 for InQuad and 2 x 0.875 = 1.75 for OutCubic.
    EXPECT_NEAR(box->transform().localPosition().x, 2.0f * c.midpoint, 1e-4f);
    Frames(30);
    EXPECT_EQ(box->transform().localPosition().x, 2.0f);
  }
}

TEST_F(TweenTest, DefaultDurationAppliesWhenNoneIsGiven) {
  int completions = 0;
  TweenOptions options;
  options.onComplete = [&] { ++completions; };
  Tween::ScaleTo(*box, {2, 2, 2}, options);
  // Taken from the constant, so the test follows a change of the default duration.
  const int frames = FramesFor(Tween::defaultDuration);
  Frames(frames - 1);
  EXPECT_EQ(completions, 0);
  EXPECT_NE(box->transform().localScale(), glm::vec3(2, 2, 2));
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(box->transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItBegins) {
  Tween::MoveBy(*box, {1, 0, 0}, {.duration = 0.5f, .delay = 0.5f, .ease = Ease::Linear});
  Frames(15);
  EXPECT_EQ(box->transform().localPosition(), glm::vec3(0, 0, 0));
  box->transform().SetLocalPosition({10, 0, 0});  // moved by someone else while the tween waits
  // The delay of 30 frames is used up exactly here, with no time left over for the move.
  Frames(15);
  EXPECT_EQ(box->transform().localPosition().x, 10.0f);
  Frames(15);
  // Halfway through a move of +1 that starts from 10. Had the start been read when the tween was
  // created, the box would be at 0.5.
  EXPECT_NEAR(box->transform().localPosition().x, 10.5f, 1e-4f);
  Frames(14);
  EXPECT_TRUE(Tween::IsTweening(*box));
  Frames(1);
  EXPECT_EQ(box->transform().localPosition().x, 11.0f);
  EXPECT_FALSE(Tween::IsTweening(*box));
}

TEST_F(TweenTest, LocalMovesInTheParentsSpaceAndWorldMovesInTheScenes) {
  box->transform().SetLocalPosition({10, 0, 0});
  box->transform().SetLocalScale({2, 2, 2});
  auto* local = GameObject::Create("Local", &box->transform());
  auto* world = GameObject::Create("World", &box->transform());
  Tween::MoveTo(*local, {1, 2, 0}, {.duration = 0.25f});
  // A local of false makes the target a scene position, reached through the parent's place and
  // scale.
  Tween::MoveTo(*world, {1, 2, 0}, {.duration = 0.25f, .local = false});
  Seconds(0.25f);
  EXPECT_EQ(local->transform().localPosition(), glm::vec3(1, 2, 0));
  EXPECT_NEAR(glm::distance(world->transform().position(), glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
  // The parent stands at x = 10 with scale 2, so scene (1, 2, 0) is ((1 - 10) / 2, 2 / 2, 0) =
  // (-4.5, 1, 0) in its space.
  EXPECT_NEAR(glm::distance(world->transform().localPosition(), glm::vec3(-4.5f, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, LoopsRepeatAndPingPongComesBack) {
  struct Case {
    // Repeats after the first cycle, so 2 means three cycles in all; -1 never ends.
    int loops;
    bool pingPong;
    float at;  // seconds
    // A repeated MoveBy starts again from the same place and doesn't add up: three plain cycles
    // end at 1, not 3.
    float x;
    bool running;
  };
  // MoveBy +1 in x over 0.5 s, linear.
  const Case cases[] = {
      {0, false, 0.5f, 1.0f, false},
      {2, false, 0.75f, 0.5f, true},  // second cycle starts over from the start
      {2, false, 1.45f, 0.9f, true},
      {2, false, 1.5f, 1.0f, false},
      {1, true, 0.75f, 0.5f, true},  // on the way back
      {1, true, 1.0f, 0.0f, false},  // out and back ends on the start
      {2, true, 1.5f, 1.0f, false},  // out, back, out
      {-1, true, 10.6f, 0.8f, true},  // 22nd cycle, backwards
      {-1, false, 10.6f, 0.2f, true},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(i);
    auto* o = GameObject::Create("Looper" + std::to_string(i++));
    int completions = 0;
    Tween::MoveBy(*o, {1, 0, 0},
                  {.duration = 0.5f, .ease = Ease::Linear, .loops = c.loops, .pingPong = c.pingPong,
                   .onComplete = [&] { ++completions; }});
    Seconds(c.at);
    // For the endless cases, 10.6 s / 0.5 s = 21.2 cycles. The 22nd is 0.2 of the way along, which
    // is x = 0.2 going forwards and 1 - 0.2 = 0.8 on a ping-pong's way back.
    EXPECT_NEAR(o->transform().localPosition().x, c.x, 1e-3f);
    EXPECT_EQ(Tween::IsTweening(*o), c.running);
    EXPECT_EQ(completions, c.running ? 0 : 1);
    // Tweens still running hold a reference to this round's completions, so they must be gone
    // before it goes out of scope; later rounds keep stepping the same engine.
    Tween::StopAll(*o);
  }
}

TEST_F(TweenTest, RotateByTurnsWholeTurnsAndRotateToLandsOnTheAngle) {
  // A full turn ends in the orientation it began with, so blending between the two end
  // orientations would show no motion. Only a look part of the way through tells that it turned.
  Tween::RotateBy(*box, {0, 0, 360}, {.duration = 1.0f, .ease = Ease::Linear});
  Seconds(0.25f);
  const glm::vec3 right = box->transform().right();
  EXPECT_NEAR(right.x, 0.0f, 1e-4f);  // a quarter turn about z points +x to +y
  EXPECT_NEAR(right.y, 1.0f, 1e-4f);
  Seconds(0.75f);
  EXPECT_FALSE(Tween::IsTweening(*box));
  // A quaternion and its negative stand for the same rotation, hence the absolute value: a dot
  // product of 1 or -1 both mean that the box is back at identity.
  EXPECT_NEAR(std::abs(glm::dot(box->transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);

  // OutBack swings past 90 degrees before it ends, so this also shows that the overshoot is gone
  // at the finish.
  Tween::RotateTo(*box, {0, 0, 90}, {.duration = 0.5f, .ease = Ease::OutBack});
  Seconds(0.5f);
  EXPECT_NEAR(box->transform().localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TweenTest, ValueToHandsEachStepToTheCallbackEndingExactlyOnTheTarget) {
  std::vector<float> seen;
  Tween::ValueTo(*box, 1.0f, 0.0f, [&](float v) { seen.push_back(v); }, {.duration = 0.5f, .ease = Ease::Linear});
  // Twice the duration, so that a callback made after the end would push the count above 30.
  Seconds(1.0f);
  ASSERT_EQ(seen.size(), 30u);
  // The 15th of 30 steps. The start value 1 isn't handed over by itself; the first call already
  // carries one frame of progress.
  EXPECT_NEAR(seen[14], 0.5f, 1e-4f);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 0.0f);
}

// ---- stopping and re-entrancy ----

TEST_F(TweenTest, StopAllEndsEveryTweenOfThatObjectWithoutCallbacks) {
  auto* other = GameObject::Create("Other");
  int boxCallbacks = 0, otherCallbacks = 0, updates = 0;
  Tween::MoveTo(*box, {5, 0, 0}, {.duration = 0.5f, .onComplete = [&] { ++boxCallbacks; }});
  Tween::ScaleTo(*box, {3, 3, 3}, {.duration = 0.5f, .onComplete = [&] { ++boxCallbacks; }});
  Tween::ValueTo(*box, 0, 1, [&](float) { ++updates; }, {.duration = 0.5f, .onComplete = [&] { ++boxCallbacks; }});
  // A named animation belongs to the object like any other tween, so StopAll has to end it too.
  Tween::Play(*box, "Pulse", [&] { ++boxCallbacks; });
  Tween::MoveTo(*other, {5, 0, 0}, {.duration = 0.5f, .onComplete = [&] { ++otherCallbacks; }});
  Frames(10);
  Tween::StopAll(*box);
  EXPECT_FALSE(Tween::IsTweening(*box));
  EXPECT_TRUE(Tween::IsTweening(*other));
  // Stopping leaves the object where it was, neither finishing the move nor undoing it.
  const glm::vec3 heldAt = box->transform().localPosition();
  const int updatesBefore = updates;
  Seconds(1.0f);
  EXPECT_EQ(boxCallbacks, 0);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(box->transform().localPosition(), heldAt);
  EXPECT_EQ(otherCallbacks, 1);
}

TEST_F(TweenTest, StopEndsOnlyThatTween) {
  int moved = 0, scaled = 0;
  const auto move = Tween::MoveTo(*box, {5, 0, 0}, {.duration = 0.5f, .onComplete = [&] { ++moved; }});
  Tween::ScaleTo(*box, {3, 3, 3}, {.duration = 0.5f, .onComplete = [&] { ++scaled; }});
  Frames(5);
  Tween::Stop(move);
  // The id stops answering as running at once, without waiting for a frame, while the object's
  // other tween goes on.
  EXPECT_FALSE(Tween::IsRunning(move));
  EXPECT_TRUE(Tween::IsTweening(*box));
  Seconds(1.0f);
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, CompletionCallbackMayStopAllAndChainOnTheSameObject) {
  int second = 0, chained = 0;
  // Both end in the same frame; the first one's callback stops the second before its turn.
  Tween::MoveTo(*box, {1, 0, 0}, {.duration = 0.5f, .onComplete = [&] {
                                    // StopAll has to come before the new move, or it would end
                                    // that one as well. It also changes the set of tweens while
                                    // they are being stepped.
                                    Tween::StopAll(*box);
                                    Tween::MoveTo(*box, {4, 0, 0},
                                                  {.duration = 0.25f, .ease = Ease::Linear,
                                                   .onComplete = [&] { ++chained; }});
                                  }});
  Tween::ScaleTo(*box, {2, 2, 2}, {.duration = 0.5f, .onComplete = [&] { ++second; }});
  // In the 30th frame the move takes its turn first because it was started first, and its callback
  // stops the scaling before that takes its last step.
  Seconds(0.5f);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(Tween::IsTweening(*box));
  EXPECT_EQ(box->transform().localPosition().x, 1.0f);  // the chained move has not stepped yet
  Seconds(0.25f);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(box->transform().localPosition().x, 4.0f);
  // The scaling lost its final step, so it stays just short of its target.
  EXPECT_NE(box->transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, ObjectDestroyedMidTweenEndsItSilently) {
  int callbacks = 0;
  const auto id = Tween::MoveTo(*box, {5, 0, 0}, {.duration = 0.5f, .onComplete = [&] { ++callbacks; }});
  Tween::Play(*box, "Launch", [&] { ++callbacks; });
  Frames(10);
  // From here on only the id may be used, not the pointer.
  engine::Destroy(box);
  Seconds(1.0f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(Tween::IsRunning(id));

  // Destroyed at once from inside its own update, with another tween of it still to step.
  auto* victim = GameObject::Create("Victim");
  // The very first step destroys the object from within the tween's own callback. That tween must
  // not be stepped again, and the scaling queued behind it must be dropped in the same frame
  // without touching the object.
  Tween::ValueTo(*victim, 0, 1, [&](float) { engine::DestroyImmediate(victim); }, {.duration = 0.5f});
  Tween::ScaleTo(*victim, {2, 2, 2}, {.duration = 0.5f, .onComplete = [&] { ++callbacks; }});
  Seconds(1.0f);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

// ---- time ----

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  auto* menu = GameObject::Create("Menu");
  engine::Time::SetTimeScale(0.0f);
  Tween::MoveTo(*box, {1, 0, 0}, {.duration = 0.5f});
  Tween::MoveTo(*menu, {1, 0, 0}, {.duration = 0.5f, .realTime = true});
  Seconds(0.5f);
  EXPECT_EQ(box->transform().localPosition(), glm::vec3(0, 0, 0));
  // A tween without game time is paused, not ended, and therefore still counts.
  EXPECT_TRUE(Tween::IsTweening(*box));
  EXPECT_EQ(menu->transform().localPosition(), glm::vec3(1, 0, 0));
  engine::Time::SetTimeScale(1.0f);
  // The box needs its full half second from here, as none of the frozen time was credited to it.
  Seconds(0.5f);
  EXPECT_EQ(box->transform().localPosition(), glm::vec3(1, 0, 0));
}

// ---- named animations ----

TEST_F(TweenTest, LaunchSendsLaunchCompleteOnceToThatObjectOnlyAtItsEnd) {
  auto* twin = GameObject::Create("Box");  // same name: must not receive it
  // Added before the animation is played, so that the handlers are in place when it ends.
  auto* mine = box->AddComponent<Receiver>();
  auto* theirs = twin->AddComponent<Receiver>();
  int cpp = 0;
  // A launched bonus icon also scales up; the two must not fight over the scale.
  ASSERT_NE(Tween::Play(*box, "Launch", [&] { ++cpp; }), 0u);
  ASSERT_NE(Tween::Play(*box, "ScaleUp"), 0u);
  // The final scale is compared at the moment Launch ends, which is only fair if ScaleUp has
  // finished by then.
  ASSERT_LT(AnimationLength("ScaleUp"), AnimationLength("Launch"));
  const auto grown = ShippedAnimation("ScaleUp").at("tracks").at(0).at("value").get<std::vector<float>>();
  const int frames = FramesFor(AnimationLength("Launch"));
  Frames(frames / 2);
  EXPECT_NE(box->transform().localPosition(), glm::vec3(0, 0, 0));
  // Brings the total to one frame before the end, for odd counts too: 61 frames split into 30, 30
  // and a last 1.
  Frames(frames - frames / 2 - 1);
  EXPECT_EQ(mine->launchComplete, 0);
  EXPECT_EQ(cpp, 0);
  Frames(1);
  EXPECT_EQ(mine->launchComplete, 1);
  EXPECT_EQ(cpp, 1);
  EXPECT_GT(box->transform().localPosition().y, 0.5f);  // flew up
  EXPECT_EQ(box->transform().localScale(), glm::vec3(grown[0], grown[1], grown[2]));
  // More time must not send the message again, and the twin shows that delivery goes by object and
  // not by name.
  Seconds(1.0f);
  EXPECT_EQ(mine->launchComplete, 1);
  EXPECT_EQ(cpp, 1);
  EXPECT_EQ(theirs->launchComplete, 0);
}

TEST_F(TweenTest, ShakeJittersWithinItsAmplitudeEndsOnTheStartAndSendsShakeEnd) {
  auto* receiver = box->AddComponent<Receiver>();
  const glm::vec3 start{0.3f, -1.2f, 2.0f};
  auto run = [&](std::uint32_t seed) {
    // Seeded before Play, because the jitter draws from the shared random generator; anything else
    // drawing from it in between would change the path.
    engine::Random::InitState(seed);
    box->transform().SetLocalPosition(start);
    Tween::Play(*box, "Shake");
    std::vector<glm::vec3> path;
    for (int i = 0; i < FramesFor(AnimationLength("Shake")); ++i) {
      Frames(1);
      path.push_back(box->transform().localPosition());
    }
    return path;
  };
  const auto path = run(7);
  float widest = 0.0f;
  for (const auto& p : path) widest = std::max(widest, glm::length(p - start));
  EXPECT_GT(widest, 0.01f);
  EXPECT_LT(widest, 0.2f);
  // Exact, so that repeated shakes can't make an object drift away from its place.
  EXPECT_EQ(path.back(), start);
  EXPECT_EQ(receiver->shakeEnd, 1);
  EXPECT_FALSE(Tween::IsTweening(*box));
  EXPECT_EQ(run(7), path);  // a seeded run replays
  // The receiver has lived through both runs, so its count is now one for each.
  EXPECT_EQ(receiver->shakeEnd, 2);
}

TEST_F(TweenTest, ShippedAnimationsLoad) {
  LogCapture log;
  for (const char* name : {"Launch", "ScaleUp", "Pulse", "Shake", "Rotate"}) {
    auto* o = GameObject::Create(name);
    EXPECT_NE(Tween::Play(*o, name), 0u) << name;
  }
  // Frames are run before the log is read, so that errors met while playing are caught as well as
  // those met on loading.
  Seconds(2.0f);
  // Without its first letter the search finds both "Error" and "error".
  EXPECT_EQ(log.Text().find("rror"), std::string::npos) << log.Text();
}

TEST_F(TweenTest, MissingOrMalformedAnimationLogsAndDoesNothing) {
  const auto dir = std::filesystem::temp_directory_path() / ("rolvex-tween-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Animations");
  // Each file breaks one thing, so that a case points at the check that failed to refuse it.
  // BadEase differs from EaseFromName on its own: in an animation file an unknown curve is an
  // error and isn't replaced by OutQuad.
  struct Case {
    const char* name;
    const char* text;  // null: no such file
  };
  const Case cases[] = {
      {"NoSuchAnimation", nullptr},
      {"Truncated", R"({"tracks": [ {"property": "scale")"},
      {"NoTracks", R"({"onComplete": "Done"})"},
      {"BadProperty", R"({"tracks": [{"property": "colour", "value": [1, 1, 1]}]})"},
      {"BadEase", R"({"tracks": [{"property": "scale", "value": [1, 1, 1], "ease": "outWobble"}]})"},
      {"BadValue", R"({"tracks": [{"property": "scale", "value": "big"}]})"},
      {"NegativeDuration", R"({"tracks": [{"property": "scale", "value": [2, 2, 2], "duration": -1}]})"},
  };
  for (const auto& c : cases) {
    if (c.text) std::ofstream(dir / "Animations" / (std::string(c.name) + ".json")) << c.text;
  }
  // The files are complete before their folder becomes a root, and the root lets Play find them by
  // name.
  engine().resources().AddRoot(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    int callbacks = 0;
    // 0 is the id of no tween. The callback must not run either, so a caller that waits for the
    // end of an animation has to check the returned id.
    EXPECT_EQ(Tween::Play(*box, c.name, [&] { ++callbacks; }), 0u);
    EXPECT_FALSE(Tween::IsTweening(*box));
    Seconds(0.5f);
    EXPECT_EQ(callbacks, 0);
    // A file that is refused must leave the object untouched; even the tracks with a usable value
    // are not applied.
    EXPECT_EQ(box->transform().localScale(), glm::vec3(1, 1, 1));
    const std::string text = log.Text();
    EXPECT_NE(text.find("error"), std::string::npos) << text;
    // The log has to name the animation, or whoever edits the data couldn't tell which file to
    // mend.
    EXPECT_NE(text.find(c.name), std::string::npos) << text;
  }
  std::filesystem::remove_all(dir);
}

// ---- engines ----

TEST(TweenEngines, EachEngineRunsItsOwnTweens) {
  // Kept outside the block so that the id outlives the engine that gave it out.
  engine::TweenId stale = 0;
  {
    engine::Engine first;
    first.scenes().Register("S", [](engine::Scene&) {});
    first.scenes().LoadScene("S");
    // Endless, so the tween is still running when its engine is destroyed at the end of the block.
    stale = Tween::MoveBy(*GameObject::Create("A"), {1, 0, 0}, {.loops = -1});
    first.RunFrames(3);
  }
  engine::Engine second;
  second.scenes().Register("S", [](engine::Scene&) {});
  second.scenes().LoadScene("S");
  auto* b = GameObject::Create("B");
  int done = 0;
  const auto fresh = Tween::MoveTo(*b, {2, 0, 0}, {.duration = 0.5f, .onComplete = [&] { ++done; }});
  // Ids aren't handed out afresh by a new engine. If they were, stopping the old id would end this
  // engine's move.
  EXPECT_NE(fresh, stale);
  Tween::Stop(stale);  // an id of the old engine touches nothing here
  second.RunFrames(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(2, 0, 0));
}

}  // namespace
