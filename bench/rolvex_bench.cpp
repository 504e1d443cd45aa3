// Measures what a headless game costs against the physics it has to do.
//
// The summary plays K games through the whole application (the start scene, the autoplayer, 1/60 s
// frames) and counts the physics steps taken; then it loads one game, switches its gameplay off and
// steps the bare physics world the same number of times, replaying the rack refills, the ball
// launches and the ball removals of the played games. The ratio of the two CPU times is what the
// game adds on top of its physics. A separate mode plays many games and watches the resident set
// size. Google Benchmark cases follow for the pieces (a raw step, a game reload, the target board's
// collision shape).
//
//   rolvex_bench [--games K] [--seed S] [--repetitions R] [--summary-only | --gbench-only] [--log]
//                [--forget-sounds] [--benchmark_filter=... and the other Google Benchmark flags]
//   rolvex_bench --memory-games N [--seed S] [--log] [--forget-sounds]

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/ui/element_finder.h"
#include "flow/autoplay.h"
#include "flow/game_assets.h"
#include "state/game_state_manager.h"
#include "flow/load_manager.h"
#include "flow/scenes.h"
#include "gameplay/ball.h"
#include "gameplay/ball_manager.h"
#include "gameplay/hole.h"
#include "gameplay/score_manager.h"
#include "platform/memory_preference_store.h"
#include "platform/platform.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kRawStepSeconds = 0.01f;  // the game's step length outside slow motion
constexpr double kGoalRatio = 1.1;
constexpr double kGoalGamesPerCpuSecond = 20.0;
constexpr double kGoalGrowthMb = 5.0;
// A game that has not ended after this much game time is broken; the loop gives up.
constexpr std::int64_t kMaxFramesPerGame = 60 * 60 * 10;

struct Options {
  int games = 20;
  std::uint32_t seed = 3;  // 20 games without a stuck ball on the table of December 2026
  int repetitions = 3;
  int memoryGames = 0;
  bool summary = true;
  bool gbench = true;
  bool log = false;
  bool forgetSounds = false;
};
Options gOptions;

// ---- clocks and memory ----

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct MemorySample {
  double rssMb = 0.0;
  double peakRssMb = 0.0;
  double heapMb = 0.0;  // handed out by malloc and not yet freed
  std::size_t audioRecords = 0;
};

MemorySample SampleMemory(const engine::RecordingAudioBackend* audio) {
  MemorySample m;
  long size = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  m.rssMb = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  m.peakRssMb = static_cast<double>(u.ru_maxrss) / 1024.0;
  const struct mallinfo2 info = mallinfo2();
  m.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  m.audioRecords = audio ? audio->played().size() : 0;
  return m;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// ---- the application, booted as the tests boot it ----

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rolvex-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Towards the game it behaves as the recording backend (a loop plays until it is stopped) but it
// keeps no history of what played.
class ForgetfulAudioBackend final : public engine::AudioBackend {
 public:
  void Play(engine::AudioSource& source, const engine::AudioClip&, float, float, bool loop, bool) override {
    if (loop && std::find(looping_.begin(), looping_.end(), &source) == looping_.end()) looping_.push_back(&source);
  }
  void Stop(engine::AudioSource& source) override {
    looping_.erase(std::remove(looping_.begin(), looping_.end(), &source), looping_.end());
  }
  bool IsPlaying(const engine::AudioSource& source) const override {
    return std::find(looping_.begin(), looping_.end(), &source) != looping_.end();
  }
  void SetPaused(bool) override {}

 private:
  std::vector<const engine::AudioSource*> looping_;
};

// The real start scene on the real engine, headless, with an in-memory preference store and the
// recording audio backend the headless app uses (or, with --forget-sounds, one that keeps no
// history); the statics of the ledger and the state start as at a process start.
class App {
 public:
  explicit App(std::uint32_t seed) {
    rolvex::ScoreManager::ResetAll();
    rolvex::GameStateManager::myGameState = rolvex::GAME_STATE::LOAD;
    engine::EngineConfig config;
    config.seed = seed;
    config.resourceRoots = {ROLVEX_RESOURCE_DIR};
    engine_ = std::make_unique<engine::Engine>(config);
    const auto profile = *platform::ProfileByName("desktop");
    engine_->screen().width = profile.screenWidth;
    engine_->screen().height = profile.screenHeight;
    platform::Platform::Backends backends;
    backends.device = profile;
    backends.dataDirectory = data_.path();
    backends.prefs = std::make_shared<platform::MemoryPreferenceStore>();
    platform::Platform::Install(std::move(backends));
    if (gOptions.forgetSounds) {
      engine::AudioListener::SetBackend(std::make_shared<ForgetfulAudioBackend>());
    } else {
      recorder_ = std::make_shared<engine::RecordingAudioBackend>();
      engine::AudioListener::SetBackend(recorder_);
    }
    rolvex::RegisterScenes(engine_->scenes());
    engine_->scenes().LoadScene(rolvex::kStartScene);
  }
  ~App() {
    engine_->scenes().UnloadAll();
    engine_.reset();
    platform::Platform::Reset();
  }
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  engine::Engine& engine() { return *engine_; }
  const engine::RecordingAudioBackend* recorder() const { return recorder_.get(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrameSeconds);
  }

  // Starts a game as the front end's play button does and runs frames until it is in play.
  bool StartGame() {
    // The start-up and the menus take a number of frames that grows with the screens they hold.
    for (int i = 0; i < 600; ++i) {
      const rolvex::LoadManager* loader = rolvex::LoadManager::instance();
      if (loader && !loader->isLoading && rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::FE) break;
      Frames(1);
    }
    rolvex::LoadManager* loader = rolvex::LoadManager::instance();
    if (!loader) return false;
    loader->LoadGame();
    return RunUntilInPlay();
  }
  bool RunUntilInPlay(int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      const rolvex::LoadManager* loader = rolvex::LoadManager::instance();
      if (loader && !loader->isLoading && rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME) {
        return true;
      }
      Frames(1);
    }
    return false;
  }

 private:
  TempDir data_;  // outlives the engine, which may write the save into it
  std::shared_ptr<engine::RecordingAudioBackend> recorder_;
  std::unique_ptr<engine::Engine> engine_;
};

// Counts, and when asked times, the engine's physics steps. The world registers its own step with
// the engine when it is first made, so the probe takes that registration over once the world exists;
// call BeforeFrame before every frame. Nothing steps the world between its creation (while a scene
// loads, after the frame's fixed steps) and the next frame.
class StepProbe {
 public:
  struct Timing {
    std::vector<double> seconds;  // thread CPU inside PhysicsWorld::Step, per step
    std::vector<float> lengths;
    std::function<void()> beforeStep;  // runs outside the timed part
  };

  StepProbe(engine::Engine& engine, Timing* timing) : engine_(engine), timing_(timing) {}
  ~StepProbe() {
    if (world_) engine_.SetPhysicsStep([world = world_](float dt) { world->Step(dt); });
  }
  StepProbe(const StepProbe&) = delete;
  StepProbe& operator=(const StepProbe&) = delete;

  void BeforeFrame() {
    if (world_) return;
    world_ = engine_.FindService<engine::PhysicsWorld>();
    if (!world_) return;
    if (timing_) {
      engine_.SetPhysicsStep([this](float dt) {
        ++steps_;
        if (timing_->beforeStep) timing_->beforeStep();
        timing_->lengths.push_back(dt);
        const double start = ThreadCpuSeconds();
        world_->Step(dt);
        timing_->seconds.push_back(ThreadCpuSeconds() - start);
      });
    } else {
      engine_.SetPhysicsStep([this](float dt) {
        ++steps_;
        world_->Step(dt);
      });
    }
  }
  std::int64_t steps() const { return steps_; }

 private:
  engine::Engine& engine_;
  Timing* timing_;
  engine::PhysicsWorld* world_ = nullptr;
  std::int64_t steps_ = 0;
};

// ---- what happened to the balls, step by step ----

struct BallPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
};

// Game code moves the balls between steps in three ways: a new game fills the rack, a launch puts
// one ball on the launch line with its push, and a counted or lost ball is put out of play. How a
// ball out of play is kept is game code's business too (left in the world asleep or awake, or taken
// out of it), so the trace also says that: `Hide` tells whether the ball left the world, and `Rest`
// whether one still in it is asleep, whenever that changes.
struct TraceEvent {
  enum class Kind { Rack, Launch, Hide, Rest };
  std::int64_t step;  // applied before this step (0-based)
  Kind kind;
  int ball;
  BallPose pose;
  bool flag = false;    // Hide: the ball left the physics world; Rest: it is asleep
  bool inPlay = false;  // Rest: of a ball on the table or in the rack, not one put out of play
};

struct Trace {
  std::vector<TraceEvent> events;
  std::vector<float> stepLengths;
};

BallPose PoseOf(const rolvex::Ball& ball) {
  BallPose p;
  p.position = ball.transform().position();
  p.rotation = ball.transform().rotation();
  if (const engine::Rigidbody* rb = ball.body()) {
    p.velocity = rb->velocity();
    p.angularVelocity = rb->angularVelocity();
  }
  return p;
}

// Awake balls by where they are, summed over steps.
struct AwakeCount {
  double rack = 0, table = 0, outOfPlay = 0;
  std::int64_t steps = 0;

  void Add(const rolvex::Ball* ball) {
    const engine::Rigidbody* rb = ball ? ball->body() : nullptr;
    if (!rb || !rb->enabled() || rb->IsSleeping()) return;
    const glm::vec3 p = ball->GetPosition();
    if (p.y < -500.0f) {
      outOfPlay += 1;
    } else if (p.x < -0.25f && p.y > 0.3f && p.z > -1.9f && p.z < -0.7f) {  // the rack beside the alley
      rack += 1;
    } else {
      table += 1;
    }
  }
  std::string Text() const {
    const double n = steps > 0 ? static_cast<double>(steps) : 1.0;
    char text[128];
    std::snprintf(text, sizeof text, "%.2f in the rack, %.2f on the table, %.2f out of play", rack / n, table / n,
                  outOfPlay / n);
    return text;
  }
};

// Watches the balls after every frame of the instrumented pass (never in a measured one).
class TraceRecorder {
 public:
  explicit TraceRecorder(Trace& trace) : trace_(trace) {}

  void AfterFrame(std::int64_t stepsSoFar) {
    if (!manager_) {
      engine::GameObject* object = engine::GameObject::Find("BallManager");
      rolvex::BallManager* manager = object ? object->GetComponent<rolvex::BallManager>() : nullptr;
      if (!manager) return;
      manager_ = manager;
      const auto& balls = manager->allBalls();
      active_.assign(balls.size(), false);
      hidden_.assign(balls.size(), false);
      resting_.assign(balls.size(), -1);
      for (std::size_t i = 0; i < balls.size(); ++i) {
        if (const rolvex::Ball* b = balls[i].get()) {
          trace_.events.push_back({stepsSoFar, TraceEvent::Kind::Rack, static_cast<int>(i), PoseOf(*b)});
        }
      }
    }
    const auto& balls = manager_->allBalls();
    for (std::size_t i = 0; i < balls.size() && i < active_.size(); ++i) {
      const rolvex::Ball* b = balls[i].get();
      if (!b) continue;
      const bool active = b->IsActive();
      const bool hidden = b->GetPosition().y < -500.0f;
      if (active && !active_[i]) {
        trace_.events.push_back({stepsSoFar, TraceEvent::Kind::Launch, static_cast<int>(i), PoseOf(*b)});
        resting_[i] = -1;  // the replay lets the physics decide again after a launch
      }
      const engine::Rigidbody* rb = b->body();
      const bool inWorld = rb && rb->enabled();
      if (hidden && !hidden_[i]) {
        trace_.events.push_back({stepsSoFar, TraceEvent::Kind::Hide, static_cast<int>(i), {}, !inWorld});
        resting_[i] = -1;
      }
      if (inWorld) {
        const int asleep = rb->IsSleeping() ? 1 : 0;
        if (asleep != resting_[i]) {
          trace_.events.push_back(
              {stepsSoFar, TraceEvent::Kind::Rest, static_cast<int>(i), {}, asleep == 1, !hidden});
        }
        resting_[i] = asleep;
      } else {
        resting_[i] = -1;
      }
      active_[i] = active;
      hidden_[i] = hidden;
    }
  }

  void CountAwake(AwakeCount& count) const {
    ++count.steps;
    if (const rolvex::BallManager* manager = manager_.get()) {
      for (const auto& ref : manager->allBalls()) count.Add(ref.get());
    }
  }

 private:
  Trace& trace_;
  engine::Ref<rolvex::BallManager> manager_;  // reads as null once the game scene is unloaded
  std::vector<bool> active_, hidden_;
  std::vector<int> resting_;  // in the world: 1 asleep, 0 awake, as last recorded; else -1
};

// ---- the whole game loop ----

struct LoopResult {
  int gamesPlayed = 0;
  int stuckGames = 0;
  std::int64_t frames = 0;
  std::int64_t steps = 0;
  double cpuSeconds = 0.0;
  double wallSeconds = 0.0;
  double bootCpuSeconds = 0.0;
  std::string summary;
  // Instrumented pass only.
  double frameCpuSeconds = 0.0;
  std::vector<double> stepSeconds;
  AwakeCount awake;
};

struct LoopOptions {
  int games = 1;
  std::uint32_t seed = 1;
  Trace* record = nullptr;  // instrumented pass: time frames and steps, record the trace
  // Called from the autoplayer's game-over handling, inside a frame.
  std::function<void(int gameNumber, const App& app)> afterGame;
};

// Plays the games as `rolvex --headless --autoplay K` does. A game the autoplayer gives up on (no
// ball counted for its stuck limit) is restarted from within the game, with a new autoplayer for
// the games still to play, and counted in `stuckGames`.
LoopResult RunGameLoop(const LoopOptions& options) {
  LoopResult result;
  const double bootStart = ProcessCpuSeconds();
  App app(options.seed);
  engine::Ref<rolvex::Autoplay> player;
  auto startPlayer = [&] {
    auto* autoplay = engine::GameObject::Create("Autoplay")->AddComponent<rolvex::Autoplay>();
    autoplay->gamesToPlay = options.games - result.gamesPlayed;
    autoplay->seed = options.seed + static_cast<std::uint32_t>(result.stuckGames);
    autoplay->output = [&](const std::string& line) {
      if (line.rfind("game ", 0) == 0) {
        ++result.gamesPlayed;
        if (options.afterGame) options.afterGame(result.gamesPlayed, app);
      } else if (line.rfind("stuck", 0) == 0) {
        ++result.stuckGames;
      } else {
        result.summary = line;
      }
    };
    player = autoplay;
  };
  startPlayer();
  StepProbe::Timing timing;
  StepProbe probe(app.engine(), options.record ? &timing : nullptr);
  std::optional<TraceRecorder> recorder;
  if (options.record) {
    recorder.emplace(*options.record);
    timing.beforeStep = [&] { recorder->CountAwake(result.awake); };
  }
  engine::Engine& engine = app.engine();
  result.bootCpuSeconds = ProcessCpuSeconds() - bootStart;

  const std::int64_t maxFrames = kMaxFramesPerGame * options.games;
  const double wallStart = WallSeconds();
  const double cpuStart = ProcessCpuSeconds();
  while (result.frames < maxFrames) {
    if (rolvex::Autoplay* p = player.get(); !p || p->finished()) {
      if (!p || !p->stuck() || result.gamesPlayed >= options.games) break;
      // The autoplayer asked the engine to quit; nothing else reacts to that, so play on.
      engine::Destroy(&p->gameObject());
      if (rolvex::LoadManager* loader = rolvex::LoadManager::instance()) loader->LoadGame();
      startPlayer();
    }
    probe.BeforeFrame();
    if (!recorder) {
      engine.RunFrame(kFrameSeconds);
      ++result.frames;
      continue;
    }
    const double frameStart = ThreadCpuSeconds();
    engine.RunFrame(kFrameSeconds);
    result.frameCpuSeconds += ThreadCpuSeconds() - frameStart;
    ++result.frames;
    recorder->AfterFrame(probe.steps());
  }
  result.cpuSeconds = ProcessCpuSeconds() - cpuStart;
  result.wallSeconds = WallSeconds() - wallStart;
  result.steps = probe.steps();
  if (options.record) {
    result.stepSeconds = std::move(timing.seconds);
    options.record->stepLengths = std::move(timing.lengths);
  }
  return result;
}

// ---- the bare physics world ----

// One loaded game whose gameplay is switched off: no frames run, so nothing but the physics world
// and the replayed trace move the bodies. The ball and hole components are disabled, so contacts
// and overlaps are still collected and dispatched but reach no game code.
class RawWorld {
 public:
  // `holdSleep`: every ball is kept asleep or awake as the game had it, also on the table and in
  // the rack (where game code settles the rack and keeps a ball in play awake); otherwise only the
  // balls put out of play are, and Bullet decides for the others.
  RawWorld(std::uint32_t seed, bool holdSleep) : app_(seed), holdSleep_(holdSleep) {
    if (!app_.StartGame()) {
      std::fprintf(stderr, "rolvex_bench: the game did not start\n");
      std::exit(1);
    }
    app_.Frames(2);  // the balls' Start
    engine::GameObject* managerObject = engine::GameObject::Find("BallManager");
    rolvex::BallManager* manager = managerObject ? managerObject->GetComponent<rolvex::BallManager>() : nullptr;
    if (!manager) {
      std::fprintf(stderr, "rolvex_bench: the game has no ball manager\n");
      std::exit(1);
    }
    for (const auto& ref : manager->allBalls()) {
      rolvex::Ball* ball = ref.get();
      balls_.push_back(ball);
      if (ball) ball->SetEnabled(false);
    }
    rest_.assign(balls_.size(), -1);
    if (engine::GameObject* table = engine::GameObject::Find("Table")) {
      for (rolvex::Hole* hole : table->GetComponentsInChildren<rolvex::Hole>()) hole->SetEnabled(false);
    }
    world_ = &engine::Physics::world();
  }

  engine::PhysicsWorld& world() { return *world_; }

  void CountAwake(AwakeCount& count) const {
    ++count.steps;
    for (const rolvex::Ball* ball : balls_) count.Add(ball);
  }

  void Apply(const TraceEvent& e) {
    if (e.ball < 0 || static_cast<std::size_t>(e.ball) >= balls_.size() || !balls_[e.ball]) return;
    rolvex::Ball& ball = *balls_[e.ball];
    engine::Rigidbody* rb = ball.body();
    engine::Collider* collider = ball.gameObject().GetComponent<engine::Collider>();
    if (!rb || !collider) return;
    if (e.kind == TraceEvent::Kind::Rest) {
      if (holdSleep_ || !e.inPlay) rest_[e.ball] = e.flag ? 1 : 0;
      return;
    }
    rest_[e.ball] = -1;
    if (e.kind == TraceEvent::Kind::Hide) {
      // The physics side of putting a ball out of play.
      ball.transform().SetPosition({0.0f, -1000.0f, 0.0f});
      rb->useGravity = false;
      rb->SetVelocity(glm::vec3(0.0f));
      rb->SetAngularVelocity(glm::vec3(0.0f));
      collider->SetTrigger(true);
      rb->Sleep();
      if (e.flag) {
        collider->SetEnabled(false);
        rb->SetEnabled(false);
      }
      return;
    }
    // A rack refill or a launch: the ball where the game put it, moving as the game made it move.
    rb->SetEnabled(true);
    collider->SetEnabled(true);
    collider->SetTrigger(false);
    rb->useGravity = true;
    ball.transform().SetPosition(e.pose.position);
    ball.transform().SetRotation(e.pose.rotation);
    rb->WakeUp();
    rb->SetVelocity(e.pose.velocity);
    rb->SetAngularVelocity(e.pose.angularVelocity);
  }

  // Before every step: a ball out of play stays asleep or awake as the game last kept it.
  void HoldResting() {
    for (std::size_t i = 0; i < balls_.size(); ++i) {
      if (rest_[i] < 0 || !balls_[i]) continue;
      engine::Rigidbody* rb = balls_[i]->body();
      if (!rb || !rb->enabled() || rb->IsSleeping() == (rest_[i] == 1)) continue;
      if (rest_[i] == 1) {
        rb->Sleep();
      } else {
        rb->WakeUp();
      }
    }
  }

 private:
  App app_;
  bool holdSleep_;
  std::vector<rolvex::Ball*> balls_;
  std::vector<int> rest_;  // per ball: 1 kept asleep, 0 kept awake, -1 left to the physics
  engine::PhysicsWorld* world_ = nullptr;
};

// Steps a RawWorld through a trace: the events due, then one step.
class TraceReplay {
 public:
  TraceReplay(RawWorld& raw, const Trace& trace, bool recordedLengths)
      : raw_(raw), trace_(trace), recordedLengths_(recordedLengths) {}

  // Out of line, so that a profiler can collect the raw steps alone (callgrind --toggle-collect).
  [[gnu::noinline]] void Step() {
    const auto& events = trace_.events;
    while (next_ < events.size() && events[next_].step <= step_) raw_.Apply(events[next_++]);
    raw_.HoldResting();
    const bool haveLength = recordedLengths_ && static_cast<std::size_t>(step_) < trace_.stepLengths.size();
    raw_.world().Step(haveLength ? trace_.stepLengths[static_cast<std::size_t>(step_)] : kRawStepSeconds);
    ++step_;
  }
  void Rewind() {
    step_ = 0;
    next_ = 0;
  }
  std::int64_t step() const { return step_; }

 private:
  RawWorld& raw_;
  const Trace& trace_;
  bool recordedLengths_;
  std::int64_t step_ = 0;
  std::size_t next_ = 0;
};

// CPU seconds of `steps` replayed steps; with `awake`, an untimed pass that counts awake balls.
double RunRawPhysics(const Trace& trace, std::int64_t steps, bool recordedLengths, bool holdSleep,
                     AwakeCount* awake = nullptr) {
  RawWorld raw(gOptions.seed, holdSleep);
  TraceReplay replay(raw, trace, recordedLengths);
  const double start = ProcessCpuSeconds();
  if (awake) {
    for (std::int64_t s = 0; s < steps; ++s) {
      raw.CountAwake(*awake);
      replay.Step();
    }
  } else {
    for (std::int64_t s = 0; s < steps; ++s) replay.Step();
  }
  return ProcessCpuSeconds() - start;
}

// The trace of the configured games, made once for the Google Benchmark cases.
const Trace& SharedTrace() {
  static const Trace trace = [] {
    Trace t;
    LoopOptions options;
    options.games = gOptions.games;
    options.seed = gOptions.seed;
    options.record = &t;
    RunGameLoop(options);
    return t;
  }();
  return trace;
}

// ---- the summary ----

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

std::string Spread(const std::vector<double>& v) {
  char text[64];
  std::snprintf(text, sizeof text, "[%.3f..%.3f]", *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
  return text;
}

int RunSummary() {
  const int games = gOptions.games;
  const int reps = gOptions.repetitions;
  std::printf("rolvex_bench: %d games, seed %u, frames of 1/60 s, %d repetition(s); medians, [min..max]\n", games,
              gOptions.seed, reps);
  std::fflush(stdout);

  // The instrumented pass first: it records the trace the raw world replays.
  Trace trace;
  LoopOptions instrumented;
  instrumented.games = games;
  instrumented.seed = gOptions.seed;
  instrumented.record = &trace;
  const LoopResult probe = RunGameLoop(instrumented);
  if (probe.gamesPlayed != games) {
    std::printf("game loop: only %d of %d games finished\n", probe.gamesPlayed, games);
    return 1;
  }

  LoopOptions measured = instrumented;
  measured.record = nullptr;
  std::vector<double> loopCpu, rawCpu, ratios, heldCpu, heldRatios;
  LoopResult loop;
  bool sameRun = true;
  for (int r = 0; r < reps; ++r) {
    loop = RunGameLoop(measured);
    sameRun = sameRun && loop.steps == probe.steps && loop.frames == probe.frames && loop.summary == probe.summary;
    loopCpu.push_back(loop.cpuSeconds);
    rawCpu.push_back(RunRawPhysics(trace, loop.steps, false, false));
    ratios.push_back(loopCpu.back() / rawCpu.back());
    heldCpu.push_back(RunRawPhysics(trace, loop.steps, false, true));
    heldRatios.push_back(loopCpu.back() / heldCpu.back());
  }
  const double rawRecordedCpu = RunRawPhysics(trace, loop.steps, true, false);
  AwakeCount rawAwake, heldAwake;
  RunRawPhysics(trace, loop.steps, false, false, &rawAwake);
  RunRawPhysics(trace, loop.steps, false, true, &heldAwake);

  const double steps = static_cast<double>(loop.steps);
  const double loopSeconds = Median(loopCpu);
  const double rawSeconds = Median(rawCpu);
  // Each game-loop run is paired with the raw run right after it, so a slow spell of a shared
  // machine weighs on both sides of a ratio.
  const double ratio = Median(ratios);
  const double gamesPerCpuSecond = games / loopSeconds;

  std::printf("%s\n", loop.summary.c_str());
  if (loop.stuckGames > 0) {
    std::printf("WARNING: %d more game(s) got stuck (no ball counted for 120 s of game time) and were restarted;\n"
                "         their frames are in the game loop's CPU time, so the figures below overstate the cost\n",
                loop.stuckGames);
  }
  if (!sameRun) std::printf("WARNING: the repetitions did not all play the same games; the raw world replays the first\n");
  std::printf("game loop  : %d games, %lld frames, %lld physics steps, %.3f s CPU %s, %.3f s wall\n", games,
              static_cast<long long>(loop.frames), static_cast<long long>(loop.steps), loopSeconds,
              Spread(loopCpu).c_str(), loop.wallSeconds);
  std::printf("raw physics: the same %lld steps of %.2f s, %.3f s CPU %s; with the game's own step lengths %.3f s\n",
              static_cast<long long>(loop.steps), kRawStepSeconds, rawSeconds, Spread(rawCpu).c_str(),
              rawRecordedCpu);
  std::printf("games per CPU second        : %.1f (goal >= %.0f: %s)\n", gamesPerCpuSecond, kGoalGamesPerCpuSecond,
              Verdict(gamesPerCpuSecond >= kGoalGamesPerCpuSecond));
  std::printf("us per physics step         : game loop %.1f (all of its CPU), raw physics %.1f\n",
              1e6 * loopSeconds / steps, 1e6 * rawSeconds / steps);
  std::printf("ratio game loop / raw physics: %.2f %s (goal <= %.2f: %s)\n", ratio, Spread(ratios).c_str(), kGoalRatio,
              Verdict(ratio <= kGoalRatio));
  // The raw world above lets Bullet decide when the balls on the table and in the rack sleep;
  // game code settles the rack sooner and keeps a ball in play awake. Holding every ball asleep or
  // awake as the game had it steps the same awake bodies on both sides.
  const double heldRatio = Median(heldRatios);
  std::printf("  with the game's sleeping : raw physics %.3f s CPU %s, ratio %.2f %s (goal <= %.2f: %s)\n",
              Median(heldCpu), Spread(heldCpu).c_str(), heldRatio, Spread(heldRatios).c_str(), kGoalRatio,
              Verdict(heldRatio <= kGoalRatio));

  // Where the game loop's time goes, from the instrumented pass (its clock reads cost a little).
  std::vector<bool> firstOfGame(probe.stepSeconds.size(), false);
  for (const TraceEvent& e : trace.events) {
    if (e.kind == TraceEvent::Kind::Rack && static_cast<std::size_t>(e.step) < firstOfGame.size()) {
      firstOfGame[static_cast<std::size_t>(e.step)] = true;
    }
  }
  double stepTotal = 0.0, firstTotal = 0.0;
  std::size_t firstSteps = 0;
  for (std::size_t i = 0; i < probe.stepSeconds.size(); ++i) {
    stepTotal += probe.stepSeconds[i];
    if (firstOfGame[i]) {
      firstTotal += probe.stepSeconds[i];
      ++firstSteps;
    }
  }
  const double otherSteps = static_cast<double>(probe.stepSeconds.size() - firstSteps);
  const double rest = probe.frameCpuSeconds - stepTotal;
  std::printf("inside the game loop (instrumented run, %.3f s of frame CPU):\n", probe.frameCpuSeconds);
  std::printf("  PhysicsWorld::Step       : %.3f s (%.0f%%), %.1f us per step\n", stepTotal,
              100.0 * stepTotal / probe.frameCpuSeconds, 1e6 * stepTotal / static_cast<double>(probe.steps));
  std::printf("    first step of a game   : %.3f s, %.2f ms per game (builds the new scene's collision shapes)\n",
              firstTotal, 1e3 * firstTotal / std::max<std::size_t>(1, firstSteps));
  std::printf("    the other steps        : %.3f s, %.1f us per step (raw physics: %.1f)\n", stepTotal - firstTotal,
              1e6 * (stepTotal - firstTotal) / otherSteps, 1e6 * rawSeconds / steps);
  std::printf("  the rest of the frames   : %.3f s (%.0f%%), %.1f us per frame\n", rest,
              100.0 * rest / probe.frameCpuSeconds, 1e6 * rest / static_cast<double>(probe.frames));
  std::printf("  awake balls per step     : game %s\n", probe.awake.Text().c_str());
  std::printf("                             raw  %s\n", rawAwake.Text().c_str());
  std::printf("                             raw with the game's sleeping %s\n", heldAwake.Text().c_str());
  std::size_t launches = 0;
  for (const TraceEvent& e : trace.events) launches += e.kind == TraceEvent::Kind::Launch;
  std::printf("replayed trace: %zu events, %zu launches\n", trace.events.size(), launches);
  return 0;
}

// ---- the memory run ----

int RunMemory() {
  const int games = gOptions.memoryGames;
  std::printf("rolvex_bench: memory over %d games, seed %u\n", games, gOptions.seed);
  std::fflush(stdout);
  std::optional<MemorySample> atTen;
  MemorySample last;
  const int every = std::max(1, games / 10);
  LoopOptions options;
  options.games = games;
  options.seed = gOptions.seed;
  options.afterGame = [&](int game, const App& app) {
    if (game != 1 && game != 10 && game % every != 0 && game != games) return;
    last = SampleMemory(app.recorder());
    if (game == 10) atTen = last;
    std::printf("after game %6d: RSS %7.1f MB, peak RSS %7.1f MB, heap in use %7.1f MB, recorded sounds %zu\n", game,
                last.rssMb, last.peakRssMb, last.heapMb, last.audioRecords);
    std::fflush(stdout);
  };
  const LoopResult loop = RunGameLoop(options);
  if (loop.gamesPlayed != games) {
    std::printf("memory run: only %d of %d games finished\n", loop.gamesPlayed, games);
    return 1;
  }
  std::printf("%s\n", loop.summary.c_str());
  if (loop.stuckGames > 0) std::printf("%d more game(s) got stuck and were restarted\n", loop.stuckGames);
  std::printf("%d games in %.1f s CPU (%.1f games per CPU second)\n", games, loop.cpuSeconds, games / loop.cpuSeconds);
  if (atTen) {
    const double growth = last.rssMb - atTen->rssMb;
    std::printf("RSS growth from game 10 to game %d: %+.1f MB (goal < %.0f MB: %s); heap in use %+.1f MB\n", games,
                growth, kGoalGrowthMb, Verdict(growth < kGoalGrowthMb), last.heapMb - atTen->heapMb);
  }
  return 0;
}

// ---- Google Benchmark cases ----

void BM_GameLoop(benchmark::State& state) {
  LoopResult last;
  for (auto _ : state) {
    LoopOptions options;
    options.games = gOptions.games;
    options.seed = gOptions.seed;
    last = RunGameLoop(options);
  }
  state.counters["games"] = last.gamesPlayed;
  state.counters["steps"] = static_cast<double>(last.steps);
  state.counters["games_per_cpu_s"] = last.gamesPlayed / last.cpuSeconds;
  state.counters["us_per_step"] = 1e6 * last.cpuSeconds / static_cast<double>(last.steps);
}
BENCHMARK(BM_GameLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// One raw step per iteration, cycling through the trace of the configured games.
void BM_RawPhysicsStep(benchmark::State& state) {
  const Trace& trace = SharedTrace();
  RawWorld raw(gOptions.seed, false);
  TraceReplay replay(raw, trace, false);
  const auto length = static_cast<std::int64_t>(trace.stepLengths.size());
  for (auto _ : state) {
    replay.Step();
    if (replay.step() >= length) replay.Rewind();
  }
}
BENCHMARK(BM_RawPhysicsStep)->Unit(benchmark::kMicrosecond);

// From the restart button to a game in play: unloading the game scene, building it again with its
// collision shapes, and the frames in between.
void BM_GameReload(benchmark::State& state) {
  App app(gOptions.seed);
  if (!app.StartGame()) {
    state.SkipWithError("the game did not start");
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    rolvex::LoadManager::instance()->ReloadGame2();
    for (int i = 0; i < 600; ++i) {
      const rolvex::LoadManager* loader = rolvex::LoadManager::instance();
      if (loader && !loader->isLoading && rolvex::GameStateManager::GetGameState() == rolvex::GAME_STATE::GAME) break;
      app.Frames(1);
      ++frames;
    }
    app.Frames(1);  // the first step of the new game builds its collision shapes
    ++frames;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameReload)->Unit(benchmark::kMillisecond);

// Puts the running game's game-over screen up the way the hub opens it at the end of a game.
bool ShowGameOverScreen(App& app) {
  rolvex::GameAssets* hub = rolvex::GameAssets::Find();
  if (!hub) return false;
  hub->GameOver();
  app.Frames(1);
  return engine::ui::ReachablePoint("RestartButton").has_value();
}

// From a tap on the game-over screen's restart button to the first frame of the next game in play.
void BM_HubRestart(benchmark::State& state) {
  App app(gOptions.seed);
  if (!app.StartGame()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool shown = ShowGameOverScreen(app);
    state.ResumeTiming();
    if (!shown || !engine::ui::Tap("RestartButton") || !app.RunUntilInPlay()) {
      state.SkipWithError("the restart did not reach a new game");
      return;
    }
    app.Frames(1);
  }
}
BENCHMARK(BM_HubRestart)->Unit(benchmark::kMillisecond);

// From a tap on the game-over screen's main-menu button to the front end being up.
void BM_HubGameOverToMainMenu(benchmark::State& state) {
  App app(gOptions.seed);
  for (auto _ : state) {
    state.PauseTiming();
    const bool shown = app.StartGame() && ShowGameOverScreen(app);
    state.ResumeTiming();
    if (!shown || !engine::ui::Tap("MainMenuButton")) {
      state.SkipWithError("the game-over screen did not come");
      return;
    }
    for (int i = 0; i < 600 && rolvex::GameStateManager::GetGameState() != rolvex::GAME_STATE::FE; ++i) app.Frames(1);
    app.Frames(1);
  }
}
BENCHMARK(BM_HubGameOverToMainMenu)->Unit(benchmark::kMillisecond);

struct BoardMeshData {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// The target board's collision mesh as the game scene builds it.
const BoardMeshData& TargetBoard() {
  static const BoardMeshData data = [] {
    BoardMeshData d;
    App app(gOptions.seed);
    if (!app.StartGame()) return d;
    if (engine::GameObject* board = engine::GameObject::Find("Table/target_board")) {
      if (auto* mesh = board->GetComponent<engine::MeshCollider>()) {
        d.vertices = mesh->vertices;
        d.indices = mesh->indices;
      }
    }
    return d;
  }();
  return data;
}

std::unique_ptr<btTriangleMesh> BulletMesh(const BoardMeshData& d) {
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const glm::vec3 a = d.vertices[d.indices[i]], b = d.vertices[d.indices[i + 1]], c = d.vertices[d.indices[i + 2]];
    mesh->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z), false);
  }
  return mesh;
}

// The triangle mesh and its bounding volume tree, as built for every game.
void BM_TargetBoardBvh(benchmark::State& state) {
  const BoardMeshData& d = TargetBoard();
  if (d.indices.empty()) {
    state.SkipWithError("no target board in the game scene");
    return;
  }
  for (auto _ : state) {
    auto mesh = BulletMesh(d);
    btBvhTriangleMeshShape shape(mesh.get(), true);
    benchmark::DoNotOptimize(&shape);
  }
  state.counters["triangles"] = static_cast<double>(d.indices.size() / 3);
}
BENCHMARK(BM_TargetBoardBvh)->Unit(benchmark::kMillisecond);

// The internal-edge table of the same mesh, also built for every game. The function leaves a
// shape that already has a table alone, so every iteration gets a fresh shape (built untimed).
void BM_TargetBoardEdgeInfo(benchmark::State& state) {
  const BoardMeshData& d = TargetBoard();
  if (d.indices.empty()) {
    state.SkipWithError("no target board in the game scene");
    return;
  }
  auto mesh = BulletMesh(d);
  for (auto _ : state) {
    state.PauseTiming();
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    btTriangleInfoMap info;
    state.ResumeTiming();
    btGenerateInternalEdgeInfo(shape.get(), &info);
    benchmark::DoNotOptimize(info.size());
    state.PauseTiming();
    shape.reset();
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(d.indices.size() / 3);
}
BENCHMARK(BM_TargetBoardEdgeInfo)->Unit(benchmark::kMillisecond);

// ---- command line ----

bool ParseInt(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!text[0] || *end || v < low || v > high) return false;
  out = v;
  return true;
}

void Usage() {
  std::fprintf(stderr,
               "usage: rolvex_bench [--games K] [--seed S] [--repetitions R] [--summary-only | --gbench-only] [--log]\n"
               "                    [--forget-sounds] [--benchmark_...]\n"
               "       rolvex_bench --memory-games N [--seed S] [--log] [--forget-sounds]\n");
}

// Takes this program's own options out of argv, leaving Google Benchmark's.
bool ParseOptions(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](long long low, long long high, long long& out) {
      if (i + 1 >= argc || !ParseInt(argv[i + 1], low, high, out)) return false;
      ++i;
      return true;
    };
    long long v = 0;
    if (arg == "--games") {
      if (!value(1, 100000, v)) return false;
      gOptions.games = static_cast<int>(v);
    } else if (arg == "--seed") {
      if (!value(0, 0xffffffffLL, v)) return false;
      gOptions.seed = static_cast<std::uint32_t>(v);
    } else if (arg == "--repetitions") {
      if (!value(1, 100, v)) return false;
      gOptions.repetitions = static_cast<int>(v);
    } else if (arg == "--memory-games") {
      if (!value(1, 1000000, v)) return false;
      gOptions.memoryGames = static_cast<int>(v);
    } else if (arg == "--summary-only") {
      gOptions.gbench = false;
    } else if (arg == "--gbench-only") {
      gOptions.summary = false;
    } else if (arg == "--log") {
      gOptions.log = true;
    } else if (arg == "--forget-sounds") {
      gOptions.forgetSounds = true;
    } else if (arg == "--help" || arg == "-h") {
      return false;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseOptions(argc, argv)) {
    Usage();
    return 2;
  }
  // The autoplaying app logs warnings and worse; formatting them is part of its cost, printing
  // them to a terminal is not what is measured here.
  std::shared_ptr<spdlog::logger> logger =
      gOptions.log ? spdlog::stderr_color_mt("rolvex")
                   : std::make_shared<spdlog::logger>("rolvex", std::make_shared<spdlog::sinks::null_sink_mt>());
  spdlog::set_default_logger(logger);
  spdlog::set_level(spdlog::level::warn);

  if (gOptions.memoryGames > 0) return RunMemory();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  int status = 0;
  if (gOptions.summary) status = RunSummary();
  if (gOptions.gbench && status == 0) {
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  return status;
}
