/*
 * Drives the game frame by frame and keeps the bookkeeping for components, routines, destruction,
 * queued completions and messages. RunFrame fixes the order: clock, input, messages, due Starts,
 * fixed steps, Update, hooks, completions, routines, LateUpdate, Starts again, drawing, then the
 * clean-up. Callbacks may create, stop or destroy things while a list is being walked, so entries
 * are nulled, flagged or queued on the spot and removed later at points where no walk is under
 * way. The static facades at the end reach the one running Engine through Get.
 */
#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/random.h"

namespace engine {

Engine* Engine::current_ = nullptr;

std::uint64_t Engine::NextSerial() {
  // Counting up before returning makes 1 the first serial, and the atomic gives threads that ask
  // at the same moment different values.
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

Engine::Engine(EngineConfig config) : random_(config.seed) {
  // current_ is a single global slot; it is filled here and freed at the end of the destructor, so
  // engines can follow one another but not overlap.
  if (current_) throw std::logic_error("only one Engine may run at a time");
  current_ = this;
  time_.fixedDeltaTime = config.fixedDeltaTime;
  for (const auto& root : config.resourceRoots) resources_.AddRoot(root);
}

Engine::~Engine() {
  // Scenes go first, while current_ is still set, because OnDisable and OnDestroy may call
  // Engine::Get or the facades. The queue is then drained for whatever those callbacks scheduled.
  scenes_.UnloadAll();
  ProcessDestroyQueue();
  for (auto& t : tasks_) {
    for (Routine::Handle h = t.handle; h;) {
      // The promise lives inside the coroutine frame, so the link to the child has to be read
      // before destroy frees it.
      Routine::Handle child = h.promise().child;
      h.destroy();
      h = child;
    }
  }
  tasks_.clear();
  frameHooks_.clear();
  physicsStep_ = nullptr;
  serial_ = NextSerial();
  services_.clear();  // after the scenes: their components may still talk to a service while they go
  current_ = nullptr;
}

Engine& Engine::Get() {
  if (!current_) throw std::logic_error("no Engine is running");
  return *current_;
}

// ---- registry ----

void Engine::RegisterComponent(Component* component) {
  component->registryIndex_ = components_.size();
  // Unlike registryIndex_, this number is not changed when the registry is compacted, so it stays
  // usable as the order for Start.
  component->registrationOrder_ = ++lastRegistration_;
  components_.push_back(component);
  NoteStartCandidate(component);
  for (int p = 0; p < kPhaseCount; ++p) {
    // Bit p of phases_ selects list p: phases_ 5 (Update and LateUpdate) enters lists 0 and 2.
    // phaseLists_[p] and phaseFlags_[p] run in parallel and must grow and shrink together.
    if (!(component->phases_ & (1u << p))) continue;
    component->phaseIndex_[p] = phaseLists_[p].size();
    phaseLists_[p].push_back(component);
    phaseFlags_[p].push_back(0);
  }
}

void Engine::UnregisterComponent(Component* component) {
  std::size_t i = component->registryIndex_;
  if (i < components_.size() && components_[i] == component) {
    // The slot is nulled, not erased: a walk may be standing in this list, and the indexes stored
    // in the other components must stay right until CompactRegistry renumbers them.
    components_[i] = nullptr;
    registryHasGaps_ = true;
  }
  component->registryIndex_ = static_cast<std::size_t>(-1);
  // The candidate lists hold raw pointers, so an entry left behind would have RunPendingStarts
  // read a component that is gone.
  ForgetStartCandidate(component);
  for (int p = 0; p < kPhaseCount; ++p) {
    auto& list = phaseLists_[p];
    const std::size_t j = component->phaseIndex_[p];
    if (j < list.size() && list[j] == component) {
      list[j] = nullptr;
      registryHasGaps_ = true;
    }
    component->phaseIndex_[p] = static_cast<std::size_t>(-1);
  }
}

void Engine::CompactRegistry() {
  // Most frames destroy nothing; renumbering thousands of components for nothing is not free.
  if (!registryHasGaps_) return;
  registryHasGaps_ = false;
  // Moves entries to new indexes, so it must not run inside a walk; RunFrame calls it last.
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
  for (int p = 0; p < kPhaseCount; ++p) {
    auto& list = phaseLists_[p];
    auto& flags = phaseFlags_[p];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[kept] = list[i];
      // The flag moves with its component. With the list {A, null, C}, C goes from slot 2 to slot
      // 1, takes its flag along and gets phaseIndex_ 1; the order of the survivors is kept.
      flags[kept] = flags[i];
      list[kept]->phaseIndex_[p] = kept;
      ++kept;
    }
    list.resize(kept);
    flags.resize(kept);
  }
}

std::size_t Engine::phaseReceiverCount(unsigned phase) const {
  for (int p = 0; p < kPhaseCount; ++p) {
    // Takes exactly one phase bit; a combination such as 3 equals none of 1, 2 and 4 and gives 0.
    // Resting and idle components are counted, nulled slots are not.
    if (phase == (1u << p)) return static_cast<std::size_t>(std::count_if(
        phaseLists_[p].begin(), phaseLists_[p].end(), [](const Component* c) { return c != nullptr; }));
  }
  return 0;
}

template <class F>
void Engine::ForEachLiveComponent(F&& f) {
  // The count is taken up front so that components registered by f are not visited, and access is
  // by index because registering may reallocate the vector.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) f(c);
  }
}

// Components added during the walk wait for the next frame, as with the whole registry. An entry
// flagged resting or idle is passed by without touching the component: most inactive and idle
// components then cost the walk one byte.
template <class F>
void Engine::ForEachInPhase(unsigned phase, F&& f) {
  // Turns the phase bit into its list index: kLateUpdatePhase is 4, which has two trailing zeros,
  // so list 2. Only a single bit makes sense here.
  const int p = std::countr_zero(phase);
  auto& list = phaseLists_[p];
  auto& flags = phaseFlags_[p];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (flags[i]) continue;
    Component* c = list[i];
    if (c && c->started_ && c->isActiveAndEnabled()) {
      f(c);
    } else {
      flags[i] |= kResting;  // until something that could make it due happens to it
    }
  }
}

void Engine::MayHaveBecomeDue(Component* component) {
  if (component->registryIndex_ == static_cast<std::size_t>(-1)) return;
  for (int p = 0; p < kPhaseCount; ++p) {
    const std::size_t j = component->phaseIndex_[p];
    // Only kResting is lifted. A component that declared itself idle stays passed by until
    // SetPhaseIdle is called with false.
    if (j < phaseLists_[p].size() && phaseLists_[p][j] == component) phaseFlags_[p][j] &= ~kResting;
  }
  NoteStartCandidate(component);
}

void Engine::SetPhaseIdle(Component* component, unsigned phases, bool idle) {
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(phases & (1u << p))) continue;
    // A phase the class does not override has index -1, which fails the range check, so asking for
    // it has no effect.
    const std::size_t j = component->phaseIndex_[p];
    if (j >= phaseLists_[p].size() || phaseLists_[p][j] != component) continue;
    if (idle) {
      phaseFlags_[p][j] |= kIdle;
    } else {
      phaseFlags_[p][j] &= ~kIdle;
    }
  }
}

// ---- routines ----

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // An id of 0 tells the caller that nothing was started.
  if (!routine.valid()) return 0;
  if (owner->destroying_ || !owner->gameObject().IsLive() || !owner->gameObject().activeInHierarchy()) {
    spdlog::warn("Routine not started: object '{}' is inactive", owner->name());
    return 0;
  }
  RoutineId id = ++lastRoutineId_;
  Routine::Handle h = routine.Release();
  // Listed before its first step, so that a StopAllRoutines call made from within that step
  // already finds it. The step works on the handle h, since a nested StartRoutine may reallocate
  // tasks_.
  tasks_.push_back(Task{id, h, owner, owner->AliveToken()});
  // A depth rather than a flag, because a routine may start another one: when the inner one
  // returns, the depth falls from 2 to 1 and sweeping stays blocked for the outer one.
  ++routineDepth_;
  bool done = Routine::Step(h);
  --routineDepth_;
  if (done) StopRoutine(id);
  return id;
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& t : tasks_) {
    // Only marks the task. A routine may stop itself, and its frame must not be destroyed while it
    // is executing; SweepRoutines frees it later.
    if (t.id == id) t.stopped = true;
  }
}

void Engine::StopAllRoutines(const Component* owner) {
  for (auto& t : tasks_) {
    if (t.owner == owner) t.stopped = true;
  }
}

std::size_t Engine::runningRoutineCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) {
    return !t.stopped && !t.ownerAlive.expired();
  }));
}

void Engine::StepRoutines() {
  // Routines started during this pass have already run up to their first wait in StartRoutine, so
  // they are left for the next frame. tasks_[i] is looked up again after each step because the
  // vector may have moved.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (tasks_[i].stopped) continue;
    if (tasks_[i].ownerAlive.expired()) {
      tasks_[i].stopped = true;
      continue;
    }
    Routine::Handle h = tasks_[i].handle;
    ++routineDepth_;
    bool done = Routine::Step(h);
    --routineDepth_;
    if (done) tasks_[i].stopped = true;
  }
  SweepRoutines();
}

void Engine::SweepRoutines() {
  if (routineDepth_ > 0) return;  // a routine is running: its frame must stay
  // The predicate also does the freeing: the frames of a task are destroyed, outermost first, at
  // the moment it is picked for removal.
  auto it = std::remove_if(tasks_.begin(), tasks_.end(), [](Task& t) {
    if (!t.stopped && !t.ownerAlive.expired()) return false;
    for (Routine::Handle h = t.handle; h;) {
      Routine::Handle child = h.promise().child;
      h.destroy();
      h = child;
    }
    return true;
  });
  tasks_.erase(it, tasks_.end());
}

// ---- destruction ----

void Engine::ScheduleDestroy(GameObject* object) { destroyObjects_.emplace_back(object); }
// Only queues. RunFrame works the queue off after drawing, so the component stays usable for the
// rest of the frame.
void Engine::ScheduleDestroy(Component* component) { destroyComponents_.emplace_back(component); }

void Engine::DestroyNow(GameObject* object) {
  // Works in stages: collect and mark the subtree, run the callbacks while all its objects still
  // exist, then cut the links and hand the objects to their scenes for removal. Marking everything
  // first turns a DestroyNow made from one of those callbacks on the same subtree into a no-op.
  if (!object || object->destroying_) return;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroying_) continue;
    o->destroying_ = true;
    subtree.push_back(o);
    const auto& children = o->transform().children();
    // Pushed in reverse so that the stack yields them in sibling order: for children A and B, A
    // and its descendants are collected before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) TeardownComponent(o->components_[i].get());
  }
  object->transform().DetachFromParent();
  // Deepest first, and each scene's objects taken out together.
  std::reverse(subtree.begin(), subtree.end());
  for (GameObject* o : subtree) {
    // The links are cut before any object is removed, so no transform in the subtree is left
    // pointing to one that has gone.
    o->transform_.children_.clear();
    o->transform_.parent_ = nullptr;
  }
  Scene* scene = object->scene_;
  std::vector<GameObject*> sameScene, elsewhere;
  // Usually one scene holds the whole subtree and a single call removes it; otherwise each object
  // is removed from its own scene.
  for (GameObject* o : subtree) (o->scene_ == scene ? sameScene : elsewhere).push_back(o);
  if (elsewhere.empty()) {
    if (scene) scene->RemoveObjects(sameScene);
  } else {
    for (GameObject* o : subtree)
      if (o->scene_) o->scene_->RemoveObjects({o});
  }
}

void Engine::TeardownComponent(Component* c) {
  // Set before the callbacks, so StartRoutine refuses this owner from here on. enabledCalled_ is
  // likewise cleared before OnDisable, and a component that never woke gets no OnDestroy.
  c->destroying_ = true;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  StopAllRoutines(c);
}

void Engine::DestroyComponentNow(Component* component) {
  if (!component || component->destroying_) return;
  TeardownComponent(component);
  auto& list = component->gameObject_->components_;
  // Looked up only after the teardown, whose callbacks may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
  if (it != list.end()) {
    // Ownership is moved out first, so the destructor runs at the end of this block, when the list
    // no longer contains the component.
    auto owned = std::move(*it);
    list.erase(it);
  }
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy may schedule more, so this repeats until both queues stay empty. Each round works on
  // local vectors that such calls cannot disturb.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : components) DestroyComponentNow(c.get());
    for (auto& o : objects) DestroyNow(o.get());
  }
}

// ---- the frame ----

void Engine::QueueCompletion(std::function<bool()> ready, std::function<void()> finish) {
  // The frame number delays the first poll: work queued in frame 10 is asked whether it is ready
  // in frame 11 at the earliest.
  pending_.push_back(Pending{std::move(ready), std::move(finish), time_.frameCount});
}

void Engine::ProcessCompletions() {
  const std::size_t n = pending_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Work queued in this frame finishes in a later one.
    if (!pending_[i].ready || pending_[i].frame >= time_.frameCount) continue;
    if (!pending_[i].ready()) continue;
    // Moved to a local because finish may queue further work and reallocate pending_ under the
    // running function. Clearing ready marks the entry as done for the erase below.
    auto finish = std::move(pending_[i].finish);
    pending_[i].ready = nullptr;
    finish();
  }
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Pending& p) { return !p.ready; }),
                 pending_.end());
}

bool Engine::RegisteredLater(const Component* a, const Component* b) {
  // The standard heap functions keep the greatest element in front; comparing with > turns that
  // round, so of the orders 7, 3 and 5 the 3 is popped first.
  return a->registrationOrder_ > b->registrationOrder_;
}

void Engine::NoteStartCandidate(Component* component) {
  if (component->started_ || component->startCandidate_ || component->registryIndex_ == static_cast<std::size_t>(-1))
    return;
  component->startCandidate_ = true;
  // During a pass the candidate joins the running heap, so one that a Start has just activated can
  // still get its turn in the same pass.
  if (startingNow_) {
    startingNow_->push_back(component);
    std::push_heap(startingNow_->begin(), startingNow_->end(), RegisteredLater);
  } else {
    startCandidates_.push_back(component);
  }
}

void Engine::ForgetStartCandidate(Component* component) {
  if (!component->startCandidate_) return;
  component->startCandidate_ = false;
  std::erase(startCandidates_, component);
  // Erasing from the middle breaks the heap order, so it is built anew.
  if (startingNow_ && std::erase(*startingNow_, component) > 0)
    std::make_heap(startingNow_->begin(), startingNow_->end(), RegisteredLater);
}

// Starts what is due in registry order, as a walk over the whole registry would: a component
// registered during the pass waits for the next one, and so does one that becomes due during the
// pass behind the point the walk has reached. A candidate that is not due is dropped; whatever can
// make it due (enabling, waking, activating) lists it again.
void Engine::RunPendingStarts() {
  if (startCandidates_.empty()) return;
  std::vector<Component*> heap = std::move(startCandidates_);
  startCandidates_.clear();
  std::make_heap(heap.begin(), heap.end(), RegisteredLater);
  startingNow_ = &heap;
  // If the last order given out is 40, the limit is 41: a component registered by a Start in this
  // pass gets 41 or more and waits.
  const std::uint64_t registeredBefore = lastRegistration_ + 1;
  std::uint64_t reached = 0;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), RegisteredLater);
    Component* c = heap.back();
    heap.pop_back();
    const std::uint64_t order = c->registrationOrder_;
    // Say the walk has reached 12: a component with order 8 that now becomes due is put back for
    // the next pass, while one with order 20 still starts in this one.
    if (order >= registeredBefore || order <= reached) {
      startCandidates_.push_back(c);  // still listed: its turn is the next pass
      continue;
    }
    reached = order;
    c->startCandidate_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before the two calls below; otherwise MayHaveBecomeDue, or a re-enable inside Start,
    // would list the component for a second Start.
    c->started_ = true;
    MayHaveBecomeDue(c);  // a phase walk may have passed it by while it waited for its Start
    c->Start();
  }
  startingNow_ = nullptr;
}

void Engine::DrainMessages() {
  std::deque<Message> batch;
  {
    std::lock_guard lock(messageMutex_);
    // Swapped out under the lock and delivered without it, so a handler can call PostMessage
    // without deadlock; what it posts is delivered in the next frame.
    batch.swap(messages_);
  }
  for (auto& m : batch) SendMessage(m.object, m.method, m.argument);
}

void Engine::RunFrame(float unscaledDelta) {
  TimeState& t = time_;
  unscaledDelta = std::max(0.0f, unscaledDelta);
  t.unscaledDeltaTime = unscaledDelta;
  // Capped first, then scaled: with a maximum of 0.1 and a scale of 0.5, a frame of 0.3 s advances
  // game time by 0.05 s, while the unscaled clocks advance by the full 0.3 s.
  t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
  // Moves a fifth of the way to the new value: from 0.020 with a frame of 0.030 it becomes 0.022.
  t.smoothDeltaTime += 0.2f * (t.deltaTime - t.smoothDeltaTime);
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDelta;
  t.realtimeSinceStartup += unscaledDelta;
  ++t.frameCount;

  Service<InputState>().BeginFrame();
  DrainMessages();
  RunPendingStarts();

  if (t.fixedDeltaTime > 0.0f) {
    // Time left over is carried to the next frame: with a step of 0.02, a delta of 0.05 gives two
    // steps and leaves 0.01.
    fixedAccumulator_ += t.deltaTime;
    int maxSteps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime)));
    // The small tolerance keeps a rounding error in the accumulator from putting a due step off to
    // the next frame.
    for (int step = 0; step < maxSteps && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime; ++step) {
      // While this is set, Time::deltaTime returns the fixed step, for FixedUpdate and the physics
      // step alike.
      t.inFixedStep = true;
      ForEachInPhase(kFixedUpdatePhase, [](Component* c) { c->FixedUpdate(); });
      if (physicsStep_) physicsStep_(t.fixedDeltaTime);
      t.inFixedStep = false;
      t.fixedTime += t.fixedDeltaTime;
      fixedAccumulator_ -= t.fixedDeltaTime;
    }
    // A time scale above 1 can bring in more time than maxSteps uses up. Whole steps still owed
    // are dropped here, so they don't pile up: 0.35 with a step of 0.1 leaves 0.05.
    if (fixedAccumulator_ > t.fixedDeltaTime) fixedAccumulator_ = std::fmod(fixedAccumulator_, t.fixedDeltaTime);
  }

  ForEachInPhase(kUpdatePhase, [](Component* c) { c->Update(); });
  for (std::size_t i = 0; i < frameHooks_.size(); ++i) {
    auto hook = frameHooks_[i].second;  // a hook may add or remove hooks
    hook();
  }
  // Completions come before the routines, so a routine waiting for such a result can see it in the
  // same frame.
  ProcessCompletions();
  StepRoutines();
  ForEachInPhase(kLateUpdatePhase, [](Component* c) { c->LateUpdate(); });
  // What came into being during the frame (a scene that finished loading, an object made in an
  // Update) starts before it is first drawn: otherwise its first picture shows the state Start
  // sets up still unset (every callout and counter of a new game at once, for one frame), and
  // pictures that Start hides are uploaded for nothing.
  RunPendingStarts();
  if (render_) render_();
  // The order matters: destroying stops routines and leaves gaps, the sweep then frees those
  // routines, and the compaction closes the gaps.
  ProcessDestroyQueue();
  SweepRoutines();
  CompactRegistry();
}

void Engine::RunFrames(std::int64_t count, float frameSeconds) {
  // A quit request is looked at between frames, so the frame in which it is made still runs to its
  // end.
  for (std::int64_t i = 0; i < count && !quitRequested_; ++i) RunFrame(frameSeconds);
}

std::size_t Engine::AddFrameHook(std::function<void()> hook) {
  frameHooks_.emplace_back(++lastFrameHook_, std::move(hook));
  return lastFrameHook_;
}

void Engine::RemoveFrameHook(std::size_t id) {
  frameHooks_.erase(std::remove_if(frameHooks_.begin(), frameHooks_.end(), [id](const auto& h) { return h.first == id; }),
                    frameHooks_.end());
}

// ---- messages ----

bool Engine::SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
  GameObject* target = GameObject::Find(objectName);
  if (!target) {
    spdlog::warn("Message {}.{} dropped: no object '{}'", objectName, method, objectName);
    return false;
  }
  // Handlers may destroy components or change the object's list, so the receivers are collected as
  // references first and each is checked again before its turn.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->components()) receivers.emplace_back(c.get());
  bool handled = false;
  for (auto& ref : receivers) {
    // HandleMessage stands on the left of the || so that it is called for every receiver, even
    // after one has handled the message.
    if (Component* c = ref.get()) handled = c->HandleMessage(method, argument) || handled;
  }
  if (!handled) spdlog::warn("Message {}.{} has no receiver", objectName, method);
  return handled;
}

void Engine::PostMessage(std::string objectName, std::string method, std::string argument) {
  // The lock allows posting from another thread; the handlers themselves run on the thread that
  // calls RunFrame.
  std::lock_guard lock(messageMutex_);
  messages_.push_back(Message{std::move(objectName), std::move(method), std::move(argument)});
}

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
  return Engine::Get().SendMessage(objectName, method, argument);
}

void Engine::SetApplicationPaused(bool paused) {
  // Components that are disabled, inactive or not yet started are not told, and nothing is
  // delivered to them later.
  ForEachLiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SetApplicationFocus(bool focused) {
  ForEachLiveComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}

// ---- static facades ----

float Time::timeScale() { return Engine::Get().time().timeScale; }
// A scale of 0 freezes deltaTime and time while the unscaled clocks run on; negative values are
// raised to 0 so that game time cannot run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = std::max(0.0f, scale); }
float Time::deltaTime() {
  const TimeState& t = Engine::Get().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return Engine::Get().time().smoothDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
// The lower bound keeps RunFrame's division by the step finite.
void Time::SetFixedDeltaTime(float seconds) { Engine::Get().time().fixedDeltaTime = std::max(0.0001f, seconds); }
double Time::time() { return Engine::Get().time().time; }
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Get().time().realtimeSinceStartup; }
std::int64_t Time::frameCount() { return Engine::Get().time().frameCount; }

void Random::InitState(std::uint32_t seed) { Engine::Get().random().seed(seed); }
std::mt19937& Random::Generator() { return Engine::Get().random(); }
float Random::value() { return Range(0.0f, 1.0f); }
float Random::Range(float min, float max) {
  // An empty or reversed range gives min without drawing a number, so the generator's sequence
  // does not advance.
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(Generator());
}
int Random::Range(int min, int max) {
  if (max <= min) return min;
  // max itself is excluded: Range(0, 3) gives 0, 1 or 2, which suits picking an index from a list
  // of size max.
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

int Screen::width() { return Engine::Get().screen().width; }
int Screen::height() { return Engine::Get().screen().height; }
Rect Screen::safeArea() { return Engine::Get().screen().safeArea; }
float Screen::dpi() { return Engine::Get().screen().dpi; }

void Application::Quit() { Engine::Get().Quit(); }
bool Application::isQuitting() { return Engine::Get().quitRequested(); }

}  // namespace engine
