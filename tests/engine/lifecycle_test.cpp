/*
 * Checks when the engine calls its components, how objects are found, moved, switched off and
 * destroyed, and which phases a component takes part in. A test builds a scene in a callback, runs
 * a number of frames through the fixture and then compares results. Small components append a line
 * to one shared journal at each callback, so the order across different objects can be compared as
 * a single list. Pointers taken while the scene is built are used after it, so a test that
 * destroys objects holds weak links when it needs to see them go.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/rendering.h"
#include "support/engine_fixture.h"

namespace {

// Shared by every component and test here. What matters is the order between components, which
// separate lists for each of them would lose.
std::vector<std::string> journal;

// Writes "id.Callback" for each callback it gets. The id tells instances apart, and the part from
// the dot on is what TakeJournal filters by.
struct Probe : engine::Component {
  std::string id;
  explicit Probe(std::string name) : id(std::move(name)) {}
  void Awake() override { journal.push_back(id + ".Awake"); }
  void OnEnable() override { journal.push_back(id + ".OnEnable"); }
  void Start() override { journal.push_back(id + ".Start"); }
  void Update() override { journal.push_back(id + ".Update"); }
  void OnDisable() override { journal.push_back(id + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

// Finds its sibling on the same object during Awake, as components of one object do.
struct NeedsSibling : engine::Component {
  Probe* found = nullptr;
  // Stays null if the sibling doesn't exist yet at this moment, which is how a test sees that
  // Awake came too early.
  void Awake() override { found = GetComponent<Probe>(); }
};

// Clears the journal after the base set-up, so entries from an earlier test or from the set-up
// itself can't reach a comparison.
class Lifecycle : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    journal.clear();
  }
};

TEST_F(Lifecycle, EveryObjectOfASceneExistsBeforeAnyAwakeAndStartPrecedesUpdate) {
  NeedsSibling* seeker = nullptr;
  LoadScene("S", [&](engine::Scene&) {
    auto* a = engine::GameObject::Create("A");
    seeker = a->AddComponent<NeedsSibling>();  // added before its sibling
    a->AddComponent<Probe>("a");
    engine::GameObject::Create("B")->AddComponent<Probe>("b");
    // Marks the end of the building callback. Its place at the head of the expected list proves
    // that no Awake ran while objects were still being added.
    journal.push_back("built");
  });
  EXPECT_EQ(seeker->found, engine::GameObject::Find("A")->GetComponent<Probe>());
  Frames(2);
  // One mark, two entries for each probe's waking, one Start each, then two Updates in each of two
  // frames: 1 + 4 + 2 + 4 = 11 entries. Both Starts come before the first Update of either object.
  std::vector<std::string> expected = {"built",    "a.Awake",  "a.OnEnable", "b.Awake",  "b.OnEnable", "a.Start",
                                       "b.Start",  "a.Update", "b.Update",   "a.Update", "b.Update"};
  EXPECT_EQ(journal, expected);
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
  LoadScene("S", [](engine::Scene&) { engine::GameObject::Create("Root"); });
  Frames(1);
  engine::GameObject::Find("Root")->AddComponent<Probe>("late");
  // No frame has run since the component was added, so both entries come from the AddComponent
  // call itself.
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(journal.back(), "late.Update");
  // Index 2 is the first entry after the two above, so Start belongs to the next frame and comes
  // ahead of its Update.
  EXPECT_EQ(journal[2], "late.Start");
}

// A scene that finishes loading during a frame, and an object made in an Update, have started by
// the time that frame is drawn, so their first picture is the one Start sets up.
struct Maker : engine::Component {
  void Update() override {
    // Makes its object in the first Update only; without the check each later frame would add
    // another.
    if (!made) made = engine::GameObject::Create("Made")->AddComponent<Probe>("made");
  }
  Probe* made = nullptr;
};

TEST_F(Lifecycle, WhatAFrameMakesStartsBeforeThatFrameIsDrawn) {
  LoadScene("Start", [](engine::Scene&) { engine::GameObject::Create("Maker")->AddComponent<Maker>(); });
  engine().scenes().Register("Level", [](engine::Scene&) { engine::GameObject::Create("Thing")->AddComponent<Probe>("t"); });
  // Stands in for drawing, so the moment a frame is drawn gets its own place in the journal.
  engine().SetRenderer([] { journal.push_back("drawn"); });
  auto load = engine().scenes().LoadSceneAsync("Level");
  Frames(1);
  ASSERT_TRUE(load->isDone());
  // The object made in Update wakes before the one from the loaded scene, and both start before
  // drawing. Neither has an Update in this frame: they missed its walk.
  const std::vector<std::string> expected = {"made.Awake", "made.OnEnable", "t.Awake", "t.OnEnable",
                                             "made.Start", "t.Start",       "drawn"};
  EXPECT_EQ(journal, expected);
  // Takes the journal-writing callback out again before the test ends.
  engine().SetRenderer(nullptr);
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivatedAndIsNotFound) {
  LoadScene("S", [](engine::Scene&) {
    auto* o = engine::GameObject::Create("Hidden");
    o->AddComponent<Probe>("h");
    o->SetActive(false);
  });
  Frames(1);
  // The object was switched off before the building callback returned, so even Awake is held back
  // until it is activated.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(engine::GameObject::Find("Hidden"), nullptr);
  // A look-up by name passes over inactive objects, so the hidden one has to be reached through
  // the scene's list of roots.
  auto roots = engine().scenes().GetSceneByName("S")->GetRootGameObjects();
  roots[0]->SetActive(true);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.Update"}));
  roots[0]->SetActive(false);
  // No frame runs between the two lines: OnDisable is called within SetActive.
  EXPECT_EQ(journal.back(), "h.OnDisable");
}

TEST_F(Lifecycle, DestroyHappensAtFrameEndAndWeakLinksReadNullAfterwards) {
  LoadScene("S", [](engine::Scene&) {
    auto* parent = engine::GameObject::Create("Parent");
    parent->AddComponent<Probe>("p");
    engine::GameObject::Create("Child", &parent->transform())->AddComponent<Probe>("c");
  });
  Frames(1);
  engine::Ref<engine::GameObject> parent(engine::GameObject::Find("Parent"));
  // The child is never destroyed by name. Its link must go null because the parent takes its whole
  // subtree along.
  engine::Ref<Probe> child(engine::GameObject::Find("Parent/Child")->GetComponent<Probe>());
  engine::Destroy(parent.get());
  EXPECT_TRUE(parent);  // still there until the frame ends
  journal.clear();
  Frames(1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  // Both still get their Update in the frame in which they die. After it the parent is disabled
  // and destroyed completely before the child's turn comes.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "c.Update", "p.OnDisable", "p.OnDestroy", "c.OnDisable",
                                               "c.OnDestroy"}));
}

TEST_F(Lifecycle, WeakLinkIntoAnUnloadedSceneReadsNull) {
  LoadScene("Start", [](engine::Scene&) { engine::GameObject::Create("Keeper"); });
  engine().scenes().Register("Level", [](engine::Scene&) { engine::GameObject::Create("Thing")->AddComponent<Probe>("t"); });
  auto load = engine().scenes().LoadSceneAsync("Level");
  // The request only queues the load; the frame that follows carries it out. Unloading works the
  // same way, which is why the link still holds right after the request below.
  EXPECT_FALSE(load->isDone());
  Frames(1);
  ASSERT_TRUE(load->isDone());
  engine::Ref<Probe> thing(engine::GameObject::Find("Thing")->GetComponent<Probe>());
  ASSERT_TRUE(thing);
  auto unload = engine().scenes().UnloadSceneAsync("Level");
  EXPECT_TRUE(thing);
  Frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(thing);
  EXPECT_EQ(engine().scenes().GetSceneByName("Level"), nullptr);
  // Only the unloaded scene's objects go; one from the scene loaded before it stays.
  EXPECT_NE(engine::GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(journal.back(), "t.OnDestroy");
}

TEST_F(Lifecycle, FindByNamePathTagAndType) {
  LoadScene("S", [](engine::Scene&) {
    auto* root = engine::GameObject::Create("Canvas");
    auto* panel = engine::GameObject::Create("Panel", &root->transform());
    panel->SetTag("Guard");
    panel->AddComponent<Probe>("panel");
  });
  auto* panel = engine::GameObject::Find("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  // A bare name finds an object at any depth it is tried at here, below the canvas too, while the
  // path above names each level.
  EXPECT_EQ(engine::GameObject::Find("Panel"), panel);
  EXPECT_EQ(engine::GameObject::FindWithTag("Guard"), panel);
  EXPECT_EQ(engine::FindObjectOfType<Probe>(), panel->GetComponent<Probe>());
  EXPECT_EQ(engine::GameObject::Find("Nothing"), nullptr);
}

// Numbers for the reparenting: B stands at (0, 0, 1) and A at (1, 2, 3), so B is offset by (-1,
// -2, -2), a length of 3. Once A moves to the origin, B must lie 3 away from it, whatever A's
// rotation.
TEST_F(Lifecycle, TransformHierarchyComposesAndKeepsWorldPlacementOnReparent) {
  LoadScene("S", [](engine::Scene&) {
    engine::GameObject::Create("A");
    engine::GameObject::Create("B");
  });
  auto& a = engine::GameObject::Find("A")->transform();
  auto& b = engine::GameObject::Find("B")->transform();
  a.SetPosition({1, 2, 3});
  a.SetLocalEulerAngles({0, 90, 0});
  b.SetPosition({0, 0, 1});
  // Passing true keeps B where it is in the world, so its local position has to be worked out
  // anew. A's quarter turn makes a mere subtraction of the two positions give the wrong answer.
  b.SetParent(&a, true);
  EXPECT_NEAR(b.position().x, 0, 1e-5);
  EXPECT_NEAR(b.position().z, 1, 1e-5);
  a.SetPosition({0, 0, 0});
  EXPECT_NEAR(glm::length(b.position()), glm::length(glm::vec3(-1, -2, -2)), 1e-4);
  b.SetParent(nullptr, false);
  EXPECT_EQ(a.childCount(), 0u);
}

// Points through a chain of rotated, non-uniformly scaled parents land where the product of the
// placements' matrices puts them, and back again.
TEST_F(Lifecycle, PointsGoThroughAChainOfPlacementsAndBack) {
  LoadScene("S", [](engine::Scene&) {
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B", &a->transform());
    engine::GameObject::Create("C", &b->transform());
  });
  auto& a = engine::GameObject::Find("A")->transform();
  auto& b = engine::GameObject::Find("B")->transform();
  auto& c = engine::GameObject::Find("C")->transform();
  a.SetLocalPosition({1, -2, 3});
  a.SetLocalEulerAngles({10, 70, -20});
  a.SetLocalScale({2, 0.5f, 3});
  b.SetLocalPosition({-0.5f, 4, 1});
  b.SetLocalEulerAngles({-35, 5, 80});
  b.SetLocalScale({0.25f, 1.5f, 1});
  c.SetLocalPosition({0.3f, 0.2f, -0.7f});
  // The product of all three placements serves as the reference that the point-by-point path is
  // compared with.
  const glm::mat4 toWorld = c.localToWorldMatrix();
  for (const glm::vec3 local : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-4, 0.5f, 9)}) {
    const glm::vec3 world = c.TransformPoint(local);
    // The fourth component of 1 makes the matrix's translation count; with 0 only rotation and
    // scale would apply.
    const glm::vec3 expected(toWorld * glm::vec4(local, 1.0f));
    EXPECT_NEAR(glm::distance(world, expected), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(c.InverseTransformPoint(world), local), 0.0f, 1e-4f);
  }
  // A local position is given in the parent's space, so B's matrix alone must carry it to the
  // world.
  EXPECT_NEAR(glm::distance(c.position(), glm::vec3(b.localToWorldMatrix() * glm::vec4(c.localPosition(), 1))), 0.0f,
              1e-4f);
  // Setting a world position has to undo both rotated and scaled parents to find the local one;
  // reading it back checks that.
  c.SetPosition({5, 6, 7});
  EXPECT_NEAR(glm::distance(c.position(), glm::vec3(5, 6, 7)), 0.0f, 1e-4f);
}

// Whether an object is active in the hierarchy follows its own flag, every ancestor's, and the
// parent it is moved under, at every depth.
TEST_F(Lifecycle, ActiveInHierarchyFollowsAncestorsAndReparenting) {
  LoadScene("S", [](engine::Scene&) {
    auto* root = engine::GameObject::Create("Root");
    auto* mid = engine::GameObject::Create("Mid", &root->transform());
    engine::GameObject::Create("Leaf", &mid->transform());
    engine::GameObject::Create("Other");
  });
  auto* root = engine::GameObject::Find("Root");
  auto* mid = engine::GameObject::Find("Mid");
  auto* leaf = engine::GameObject::Find("Leaf");
  auto* other = engine::GameObject::Find("Other");
  // Read afresh at each call, in the order root, middle, leaf, other, which is the order of all
  // the lists below.
  auto states = [&] {
    return std::vector<bool>{root->activeInHierarchy(), mid->activeInHierarchy(), leaf->activeInHierarchy(),
                             other->activeInHierarchy()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
  root->SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
  // Switched off while it is already inactive through the root. The flag must be kept all the
  // same, as turning the root back on shows.
  mid->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false, true})) << "the middle one stays off";
  leaf->transform().SetParent(&other->transform());
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true})) << "moved out from under it";
  other->SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false}));
  // The middle object brings its own switched-off flag along, so it stays inactive even when its
  // new parent is turned on.
  mid->transform().SetParent(&other->transform());
  other->SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true}));
  mid->SetActive(true);
  // The chain is now other, middle, leaf, with the root standing alone, so turning the root off
  // may not reach them.
  leaf->transform().SetParent(&mid->transform());
  root->SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{false, true, true, true})) << "no longer below the root";
  // Hangs the whole chain below the inactive root: one flag at the top must now reach three levels
  // down.
  other->transform().SetParent(&root->transform());
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));
}

// The journal's entries of one kind (".Start", ".Update"), and the journal emptied.
std::vector<std::string> TakeJournal(const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& line : journal)
    if (line.ends_with(suffix)) out.push_back(line);
  // Entries of other kinds are dropped as well, so a later call sees only what has happened since
  // this one.
  journal.clear();
  return out;
}

// Start waits until a component is first due, whichever change makes it due, and what is due
// starts in the order the components were added, not the order they became due in.
struct Enabler : engine::Component {
  engine::Component* target = nullptr;
  void Start() override {
    // Written before the target is enabled, so the target's Start comes after this entry even if
    // it were to run at once.
    journal.push_back("enabler.Start");
    target->SetEnabled(true);
  }
};

TEST_F(Lifecycle, StartRunsOnceWhenAComponentFirstBecomesDueAndInTheOrderComponentsWereAdded) {
  Probe *disabled = nullptr, *underHidden = nullptr, *moved = nullptr, *early = nullptr;
  engine::GameObject* hidden = nullptr;
  LoadScene("S", [&](engine::Scene&) {
    disabled = engine::GameObject::Create("D")->AddComponent<Probe>("disabled");
    disabled->SetEnabled(false);
    hidden = engine::GameObject::Create("Hidden");
    hidden->SetActive(false);
    underHidden = engine::GameObject::Create("U", &hidden->transform())->AddComponent<Probe>("underHidden");
    moved = engine::GameObject::Create("M")->AddComponent<Probe>("moved");
    // Added before the component that enables it in its own Start: already passed over by then.
    early = engine::GameObject::Create("E")->AddComponent<Probe>("early");
    early->SetEnabled(false);
    engine::GameObject::Create("Enabler")->AddComponent<Enabler>()->target = early;
  });
  // Moved under an inactive object before its first frame, then back out of it later.
  moved->transform().SetParent(&hidden->transform());
  // Drops the entries made while waking; from here on only Start matters.
  journal.clear();
  auto starts = [] { return TakeJournal(".Start"); };
  Frames(1);
  EXPECT_EQ(starts(), (std::vector<std::string>{"enabler.Start", "early.Start"}))
      << "one made due behind the walk starts before the frame is drawn";
  moved->transform().SetParent(nullptr);
  hidden->SetActive(true);  // wakes underHidden, which was added before moved
  disabled->SetEnabled(true);
  Frames(1);
  // They became due as moved, underHidden, disabled, the exact reverse of the order they were
  // added in. The list follows the adding order.
  EXPECT_EQ(starts(), (std::vector<std::string>{"disabled.Start", "underHidden.Start", "moved.Start"}));
  // Switching off and on again, by the component's own flag and by its parent's, must not bring
  // back a Start that has already run.
  disabled->SetEnabled(false);
  disabled->SetEnabled(true);
  hidden->SetActive(false);
  hidden->SetActive(true);
  Frames(2);
  EXPECT_TRUE(starts().empty()) << "Start runs once";
}

// A phase walk passes by what is switched off, and calls it again as soon as it is back on, in the
// same frame when an earlier component switches it on during that walk.
struct Switcher : engine::Component {
  engine::Component* target = nullptr;
  bool on = false;
  void Update() override {
    journal.push_back("switcher.Update");
    // Acts in the middle of the Update walk. The scene makes this component before its target, so
    // the target's turn in the same frame is still to come.
    if (on) target->SetEnabled(true);
  }
};

TEST_F(Lifecycle, APhaseWalkPassesByWhatIsOffAndCallsItAgainOnceItIsBackOn) {
  Switcher* switcher = nullptr;
  Probe* probe = nullptr;
  engine::GameObject *parent = nullptr, *elsewhere = nullptr;
  LoadScene("S", [&](engine::Scene&) {
    switcher = engine::GameObject::Create("Switcher")->AddComponent<Switcher>();
    parent = engine::GameObject::Create("Parent");
    elsewhere = engine::GameObject::Create("Elsewhere");
    probe = engine::GameObject::Create("P", &parent->transform())->AddComponent<Probe>("p");
    switcher->target = probe;
  });
  Frames(1);
  auto updates = [] { return TakeJournal(".Update"); };
  const std::vector<std::string> both = {"switcher.Update", "p.Update"};
  struct Case {
    const char* what;
    std::function<void()> off, on;
  };
  const Case cases[] = {
      {"disabled, then enabled", [&] { probe->SetEnabled(false); }, [&] { probe->SetEnabled(true); }},
      {"its parent deactivated, then activated", [&] { parent->SetActive(false); }, [&] { parent->SetActive(true); }},
      {"moved under an inactive object, then back",
       [&] {
         elsewhere->SetActive(false);
         probe->transform().SetParent(&elsewhere->transform());
       },
       [&] { probe->transform().SetParent(&parent->transform()); }},
      {"disabled, then enabled by an earlier component's Update", [&] { probe->SetEnabled(false); },
       [&] { switcher->on = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Called for its side effect: it empties the journal of what earlier frames left.
    updates();
    c.off();
    Frames(2);
    // Two frames with the probe off leave two entries from the switcher and none from the probe.
    EXPECT_EQ(updates(), (std::vector<std::string>{"switcher.Update", "switcher.Update"}));
    c.on();
    Frames(1);
    EXPECT_EQ(updates(), both);
    // Left on, the switcher would enable the probe again in each later Update.
    switcher->on = false;
  }
}

// An emitter waiting for a burst costs its phase nothing, and still moves what a burst or Play
// gives it from that frame on.
TEST_F(Lifecycle, AParticleSystemWithNothingToMoveWakesForABurstOrPlay) {
  engine::ParticleSystem* particles = nullptr;
  LoadScene("S", [&](engine::Scene&) {
    particles = engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    particles->startLifetime = 0.1f;
    particles->startSpeed = 1.0f;
  });
  // Lets some frames pass with no particles alive, so the burst has to wake a system that has been
  // idle.
  Frames(3);
  particles->Emit(5);
  Frames(1);
  // Stops the test here if the burst is missing, since the next line reads the first particle.
  ASSERT_EQ(particles->particleCount(), 5);
  EXPECT_GT(particles->particles()[0].age, 0.0f) << "the burst moves in the frame after it";
  Frames(10);
  EXPECT_EQ(particles->particleCount(), 0) << "they die at the end of their lifetime";
  particles->rateOverTime = 60.0f;
  particles->Play();
  Frames(3);
  EXPECT_GT(particles->particleCount(), 0) << "playing, it emits again";
  particles->Stop();
  Frames(10);
  // After Stop nothing new is emitted, and ten frames are enough for the particles already out to
  // die.
  EXPECT_EQ(particles->particleCount(), 0);
}

// What a look-up by name would find can only change when the names revision does: a caller that
// found no object of a name may skip looking again until then.
TEST_F(Lifecycle, EveryChangeToWhatANameFindsMovesTheNamesRevision) {
  LoadScene("S", [](engine::Scene&) { engine::GameObject::Create("Root"); });
  engine().scenes().Register("Other", [](engine::Scene&) { engine::GameObject::Create("Guest"); });
  auto* root = engine::GameObject::Find("Root");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  // The cases run in order and build on one another: the child made first is then renamed and
  // destroyed under its new name, and the scene must be loaded before it can be unloaded.
  const Case cases[] = {
      {"an object made", [&] { engine::GameObject::Create("Child", &root->transform()); }, true},
      {"an object renamed", [&] { engine::GameObject::Find("Root/Child")->SetName("Kid"); }, true},
      {"an object destroyed at the end of the frame", [&] { engine::Destroy(engine::GameObject::Find("Root/Kid")); },
       true},
      {"a scene loaded", [&] { engine().scenes().LoadSceneAsync("Other"); }, true},
      {"a scene unloaded", [&] { engine().scenes().UnloadSceneAsync("Other"); }, true},
      {"activation, moves and frames", [&] {
         root->SetActive(false);
         root->SetActive(true);
         root->transform().SetPosition({1, 2, 3});
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = engine::Scene::namesRevision();
    c.change();
    // Destruction, loading and unloading take effect only as frames run, so the revision is
    // compared after them, not right after the call.
    Frames(2);
    EXPECT_EQ(engine::Scene::namesRevision() != before, c.moves);
  }
}

// Phases by class: a component is called in a phase only when its class (or a base of it) has one.
struct Silent : engine::Component {
  // Has no phase callback at all, so it must add to none of the three receiver counts and still
  // get its Start.
  void Start() override { journal.push_back("silent.Start"); }
};
struct LateOnly : engine::Component {
  void LateUpdate() override { journal.push_back("late.LateUpdate"); }
};
struct FixedOnly : engine::Component {
  void FixedUpdate() override { journal.push_back("fixed.FixedUpdate"); }
};
// Overrides nothing itself; the Update it is called for comes from its base class.
struct InheritsUpdate : Probe {
  InheritsUpdate() : Probe("heir") {}
};

TEST_F(Lifecycle, APhaseIsCalledOnlyOnComponentsWhoseClassHasIt) {
  // The engine may have receivers already, so the checks below use the difference from these
  // counts.
  const std::size_t updateBefore = engine().phaseReceiverCount(engine::kUpdatePhase);
  const std::size_t lateBefore = engine().phaseReceiverCount(engine::kLateUpdatePhase);
  const std::size_t fixedBefore = engine().phaseReceiverCount(engine::kFixedUpdatePhase);
  LoadScene("S", [](engine::Scene&) {
    auto* o = engine::GameObject::Create("O");
    o->AddComponent<Silent>();
    o->AddComponent<LateOnly>();
    o->AddComponent<FixedOnly>();
    o->AddComponent<InheritsUpdate>();
  });
  EXPECT_EQ(engine().phaseReceiverCount(engine::kUpdatePhase) - updateBefore, 1u);  // the heir only
  EXPECT_EQ(engine().phaseReceiverCount(engine::kLateUpdatePhase) - lateBefore, 1u);
  EXPECT_EQ(engine().phaseReceiverCount(engine::kFixedUpdatePhase) - fixedBefore, 1u);
  journal.clear();
  Frames(1, 0.02f);  // one fixed step
  // Each Start comes first, then the phases in the order fixed, update, late. The silent component
  // never shows up again after its Start.
  EXPECT_EQ(journal, (std::vector<std::string>{"silent.Start", "heir.Start", "fixed.FixedUpdate", "heir.Update",
                                               "late.LateUpdate"}));
  // A destroyed receiver leaves its phase; the others keep their order.
  engine::Destroy(engine::GameObject::Find("O")->GetComponent<LateOnly>());
  Frames(1, 0.02f);
  // Only the one component was destroyed, not its object, so the late count falls back to where it
  // began while the update count keeps the heir.
  EXPECT_EQ(engine().phaseReceiverCount(engine::kLateUpdatePhase), lateBefore);
  EXPECT_EQ(engine().phaseReceiverCount(engine::kUpdatePhase) - updateBefore, 1u);
}

}  // namespace
