/*
 * Pins down when routines resume, how events dispatch, how the clock counts and how messages are
 * delivered. Apart from the plain event tests, everything runs in a fixture engine stepped by hand
 * with Frames(n), 1/60 s each, so that waits can be checked to the frame. A routine runs inside
 * StartRoutine up to its first wait and goes on from there in later frames. The clock tests add up
 * game time, real time and fixed steps over the same frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/event.h"
#include "engine/random.h"
#include "support/engine_fixture.h"

namespace {

struct Host : engine::Component {};

class Routines : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, as LoadScene needs its engine. The scene's objects can be found
    // as soon as LoadScene returns, without running a frame.
    EngineFixture::SetUp();
    LoadScene("S", [](engine::Scene&) { engine::GameObject::Create("Host")->AddComponent<Host>(); });
    host = engine::GameObject::Find("Host")->GetComponent<Host>();
  }
  Host* host = nullptr;
};

// The coroutine keeps only a reference to log, so the vector must live until the last step has
// run.
engine::Routine Steps(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await engine::NextFrame();
  log.push_back("frame");
  co_await engine::WaitForSeconds(0.5f);
  log.push_back("seconds");
}

TEST_F(Routines, RunsAtOnceToFirstWaitThenAdvancesPerFrame) {
  std::vector<std::string> log;
  host->StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(log.back(), "frame");
  Frames(29);  // 0.483 s of game time
  EXPECT_EQ(log.back(), "frame");
  // The half second began in the first frame, so this makes 31 frames or 0.517 s. One frame fewer
  // would sit right on 0.5 s, where rounding could decide either way.
  Frames(2);
  EXPECT_EQ(log.back(), "seconds");
}

TEST_F(Routines, GameSecondsStandStillAtTimeScaleZeroButRealSecondsRun) {
  bool game = false, real = false;
  // A lambda coroutine reaches its captures through the lambda object, so each lambda is a named
  // local that outlives its routine. A temporary would leave the captures dangling after the first
  // wait.
  auto gameWait = [&]() -> engine::Routine {
    co_await engine::WaitForSeconds(0.1f);
    game = true;
  };
  auto realWait = [&]() -> engine::Routine {
    co_await engine::WaitForSecondsRealtime(0.1f);
    real = true;
  };
  engine::Time::SetTimeScale(0.0f);
  host->StartRoutine(gameWait());
  host->StartRoutine(realWait());
  // Two seconds of real time, but none of game time.
  Frames(120);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  engine::Time::SetTimeScale(0.5f);
  Frames(11);  // 11 frames at half speed = 0.0917 s of game time
  EXPECT_FALSE(game);
  // 13 frames at half speed give 0.108 s, past the 0.1 s wait.
  Frames(2);
  EXPECT_TRUE(game);
}

TEST_F(Routines, NestedRoutineRunsToCompletionBeforeTheParentGoesOn) {
  std::vector<std::string> log;
  auto inner = [&]() -> engine::Routine {
    log.push_back("inner start");
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    log.push_back("inner end");
  };
  auto outer = [&]() -> engine::Routine {
    log.push_back("outer start");
    co_await inner();
    log.push_back("outer end");
  };
  host->StartRoutine(outer());
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  EXPECT_EQ(log.size(), 2u);
  // The inner routine ends in this frame and the parent goes on within it; coming back from a
  // nested routine costs no extra frame.
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(Routines, WaitUntilAndAsyncOperation) {
  bool flag = false, afterFlag = false, afterOp = false;
  auto op = std::make_shared<engine::AsyncOperation>();
  auto waiter = [&]() -> engine::Routine {
    co_await engine::WaitUntil([&] { return flag; });
    afterFlag = true;
    co_await op;
    afterOp = true;
  };
  host->StartRoutine(waiter());
  Frames(3);
  EXPECT_FALSE(afterFlag);
  flag = true;
  // The condition is tested again in this frame, and the routine moves straight on to waiting for
  // op, which nobody has completed yet.
  Frames(1);
  EXPECT_TRUE(afterFlag);
  EXPECT_FALSE(afterOp);
  op->Complete();
  Frames(1);
  EXPECT_TRUE(afterOp);
}

TEST_F(Routines, StopWithTheirComponentAndWithDeactivation) {
  int ticks = 0;
  auto forever = [&]() -> engine::Routine {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  };
  host->StartRoutine(forever());
  Frames(3);
  // One tick inside StartRoutine and one for each of the three frames.
  EXPECT_EQ(ticks, 4);
  host->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 4);
  host->gameObject().SetActive(true);
  host->StartRoutine(forever());
  Frames(1);
  // The new routine adds two ticks, one at its start and one in the frame. Had reactivation
  // revived the old routine, the count would be 7.
  EXPECT_EQ(ticks, 6);
  engine::Destroy(host);
  Frames(3);
  EXPECT_EQ(ticks, 7);  // the frame of the destroy still ran it
  EXPECT_EQ(engine().runningRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineThatThrowsEndsWithoutTakingTheGameDown) {
  bool after = false;
  auto failing = [&]() -> engine::Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
    after = true;
  };
  host->StartRoutine(failing());
  // The first frame resumes the routine into its throw. The exception must stay inside the engine,
  // and the routine must leave the running list.
  EXPECT_NO_THROW(Frames(2));
  EXPECT_FALSE(after);
  EXPECT_EQ(engine().runningRoutineCount(), 0u);
}

TEST(Events, DispatchWorksOnTheListAsItWasWhenItFired) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead and captured by reference, because the first handler has to remove one that is
  // added after it.
  engine::Event<int>::HandlerId second = 0;
  event.Add([&](int) {
    calls.push_back("first");
    event.Remove(second);
    event.Add([&](int) { calls.push_back("added"); });
  });
  second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Invoke(7);
  // The second handler still runs although it was removed during this dispatch, and the one added
  // meanwhile waits for the next.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second 7"}));
  calls.clear();
  event.Invoke(8);
  // The first handler has just added another "added", which again doesn't run in the same
  // dispatch, so only one shows up.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Events, SubscriptionRemovesItsHandlerWhenDropped) {
  engine::Event<> event;
  int count = 0;
  {
    // The subscription ends with this block, so the Invoke after it finds no handler.
    engine::Subscription<> sub(event, [&] { ++count; });
    event.Invoke();
  }
  event.Invoke();
  EXPECT_EQ(count, 1);
}

class Clock : public testing_support::EngineFixture {};

TEST_F(Clock, FixedStepsFollowGameTimeAndTheStepLength) {
  struct Counter : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  LoadScene("S", [](engine::Scene&) { engine::GameObject::Create("C")->AddComponent<Counter>(); });
  auto* c = engine::GameObject::Find("C")->GetComponent<Counter>();
  int physics = 0;
  engine().SetPhysicsStep([&](float dt) {
    ++physics;
    // Read at each step, so it also covers the change to 0.01 s further down.
    EXPECT_FLOAT_EQ(dt, engine::Time::fixedDeltaTime());
  });
  Frames(1);  // Start runs before the first steps
  c->steps = physics = 0;
  Frames(60);  // one second at 0.02 s steps
  // 1 s / 0.02 s = 50 steps; one either way is allowed for where the step boundaries fall.
  EXPECT_NEAR(c->steps, 50, 1);
  EXPECT_EQ(c->steps, physics);
  engine::Time::SetTimeScale(0.0f);
  Frames(60);
  // The count wasn't reset, so still being near 50 means that the paused second added no steps.
  EXPECT_NEAR(c->steps, 50, 1);
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(0.01f);
  c->steps = 0;
  Frames(60);
  EXPECT_NEAR(c->steps, 100, 1);
  // 1 + 60 + 60 + 60 frames. Real time counts all 181, while game time lacks the 60 paused ones
  // and stops at 121.
  EXPECT_EQ(engine::Time::frameCount(), 181);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 181.0 / 60.0, 1e-3);
  EXPECT_NEAR(engine::Time::time(), 121.0 / 60.0, 1e-3);
}

TEST_F(Clock, SeededRandomReplaysExactly) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(engine::Random::Range(0, 1000));
    return v;
  };
  engine::Random::InitState(42);
  auto first = draw();
  engine::Random::InitState(42);
  EXPECT_EQ(draw(), first);
  for (int i = 0; i < 200; ++i) {
    int r = engine::Random::Range(3, 5);
    // The upper bound is exclusive for integers: Range(3, 5) gives 3 or 4.
    EXPECT_TRUE(r == 3 || r == 4);
  }
}

TEST_F(Clock, MessagesReachNamedEntryPointsOnTheMainThread) {
  struct Receiver : engine::Component {
    std::vector<std::string> got;
    void Awake() override {
      RegisterMessage("Hello", [this](const std::string& arg) { got.push_back(arg); });
    }
  };
  LoadScene("S", [](engine::Scene&) { engine::GameObject::Create("NativeHandler")->AddComponent<Receiver>(); });
  auto* r = engine::GameObject::Find("NativeHandler")->GetComponent<Receiver>();
  EXPECT_TRUE(engine::SendMessage("NativeHandler", "Hello", "now"));
  EXPECT_FALSE(engine::SendMessage("NativeHandler", "Unknown", ""));
  EXPECT_FALSE(engine::SendMessage("Nobody", "Hello", ""));
  // The thread has ended before the check below, yet the message is still waiting: a posted
  // message is delivered by a frame, while SendMessage calls its handler at once.
  std::thread([&] { engine().PostMessage("NativeHandler", "Hello", "later"); }).join();
  EXPECT_EQ(r->got, (std::vector<std::string>{"now"}));
  Frames(1);
  EXPECT_EQ(r->got, (std::vector<std::string>{"now", "later"}));
}

}  // namespace
