/*
 * Turns Bullet's contact points into enter and exit messages for components. OnContactAdded runs
 * as points are created, setting their combined material and stamping them with collider slots.
 * CollectEvents reads the manifolds, compares the touching pairs with those of the previous run
 * and queues the differences; DeliverEvents then calls the handlers. Each CollectEvents clears the
 * queue, so delivery has to happen before the next one, and the pairs in previous must stay sorted
 * for the comparison to work.
 */
#include "engine/physics/world_impl.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/game_object.h"

namespace engine {
namespace physics_detail {

namespace {

// Walks from the innermost shape outwards until one carries a collider. A mesh triangle is a
// temporary shape without a user pointer, so its parent, the mesh shape, answers; a compound child
// answers for itself. The object's own pointer is the fallback.
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
  for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
    if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
  }
  return static_cast<Collider*>(wrapper->getCollisionObject()->getUserPointer());
}

}  // namespace

// ---- contact materials ----

bool WorldImpl::OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                               const btCollisionObjectWrapper* w1, int partId1, int index1) {
  // Smooth the normals at the shared edges of a mesh so a ball rolls across them without a bump.
  // A mesh is always the second object of its pair.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  }
  Collider* c0 = ColliderOfWrapper(w0);
  Collider* c1 = ColliderOfWrapper(w1);
  if (c0 && c1) {
    const PhysicsMaterial& m0 = c0->material;
    const PhysicsMaterial& m1 = c1->material;
    // When the two materials ask for different modes, the one with the higher enum value wins, so
    // the result does not depend on which collider comes first.
    const auto friction = std::max(m0.frictionCombine, m1.frictionCombine);
    const auto bounce = std::max(m0.bounceCombine, m1.bounceCombine);
    cp.m_combinedFriction = std::max(0.0f, CombineValues(m0.dynamicFriction, m1.dynamicFriction, friction));
    cp.m_combinedRollingFriction =
        std::max(0.0f, CombineValues(m0.rollingFriction, m1.rollingFriction, friction));
    cp.m_combinedSpinningFriction = cp.m_combinedRollingFriction;
    cp.m_combinedRestitution = std::clamp(CombineValues(m0.bounciness, m1.bounciness, bounce), 0.0f, 1.0f);
  }
  // The contact report needs the exact colliders (a compound has several); the part and index
  // fields only describe triangles and compound children, which nothing reads after this point.
  cp.m_partId0 = kResolvedPart;
  cp.m_partId1 = kResolvedPart;
  // Slots are stored rather than pointers because the point's fields are plain ints; -1 marks a
  // side without a joined collider.
  cp.m_index0 = c0 && c0->state_ ? static_cast<int>(c0->state_->slot) : -1;
  cp.m_index1 = c1 && c1->state_ ? static_cast<int>(c1->state_->slot) : -1;
  return true;
}

// ---- contacts and their delivery ----

void WorldImpl::CollectEvents() {
  touches.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      const float distance = pt.getDistance();
      // The loosest limit, applied to all pairs; a positive distance is a gap. Stricter limits for
      // triggers and for new contacts follow below.
      if (distance > kStayDistance) continue;
      Collider* c0 = pt.m_partId0 == kResolvedPart ? SlotCollider(pt.m_index0)
                                                    : static_cast<Collider*>(m->getBody0()->getUserPointer());
      Collider* c1 = pt.m_partId1 == kResolvedPart ? SlotCollider(pt.m_index1)
                                                    : static_cast<Collider*>(m->getBody1()->getUserPointer());
      if (!c0 || !c1 || c0 == c1 || !c0->state_ || !c1->state_) continue;
      const ColliderState& s0 = *c0->state_;
      const ColliderState& s1 = *c1->state_;
      // Uses the trigger setting the collider was placed with, since that is what the step
      // simulated, even if the setting has been changed since.
      const bool trigger = s0.builtTrigger || s1.builtTrigger;
      if (trigger && distance > kTriggerDistance) continue;
      const Rigidbody* r0 = s0.owner;
      const Rigidbody* r1 = s1.owner;
      if (r0 == r1) continue;  // two static colliders, or two parts of one body
      // Two solid colliders report a contact only if at least one belongs to a body that is not
      // kinematic; triggers are exempt.
      if (!trigger && !(r0 && !r0->state_->kinematic) && !(r1 && !r1->state_->kinematic)) continue;
      const bool lowIsBody0 = s0.slot < s1.slot;
      // The smaller slot goes into the upper half, so a pair has one key in either body order.
      // Slots 7 and 3 both ways give (3 << 32) | 7 = 12884901895.
      const std::uint64_t low = lowIsBody0 ? s0.slot : s1.slot;
      const std::uint64_t high = lowIsBody0 ? s1.slot : s0.slot;
      touches.push_back(Touch{(low << 32) | high, distance, trigger, lowIsBody0, m, p});
    }
  }
  // Puts all points of a pair side by side with the closest first, and the pairs in the order that
  // the merge below expects.
  std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.trigger != b.trigger) return a.trigger < b.trigger;
    return a.distance < b.distance;
  });

  current.clear();
  events.clear();
  eventContacts.clear();
  auto before = [](std::uint64_t ka, bool ta, std::uint64_t kb, bool tb) {
    return ka < kb || (ka == kb && ta < tb);
  };
  // Splits the key back into its two slots. The velocities are copied now, so handlers that change
  // them later do not alter the report. The returned pointer holds until the next event is pushed.
  auto addEvent = [this](EventType type, std::uint64_t key) -> Event* {
    Collider* low = SlotCollider(static_cast<int>(key >> 32));
    Collider* high = SlotCollider(static_cast<int>(key & 0xffffffffu));
    if (!low || !high) return nullptr;
    events.push_back(Event{type, Ref<Collider>(low), Ref<Collider>(high), StepVelocity(*low), StepVelocity(*high),
                           eventContacts.size(), 0});
    return &events.back();
  };

  // Merges two sorted lists. With A and B in previous and B and C touching, A gets an exit, B is
  // carried over silently and C gets an enter. A pair whose trigger setting changed counts as two
  // different pairs, so it gets an exit and an enter.
  std::size_t i = 0, j = 0;
  while (i < touches.size() || j < previous.size()) {
    const bool haveTouch = i < touches.size();
    if (j < previous.size() &&
        (!haveTouch || before(previous[j].key, previous[j].trigger, touches[i].key, touches[i].trigger))) {
      addEvent(previous[j].trigger ? EventType::TriggerExit : EventType::CollisionExit, previous[j].key);
      ++j;
      continue;
    }
    std::size_t end = i + 1;
    while (end < touches.size() && touches[end].key == touches[i].key && touches[end].trigger == touches[i].trigger) {
      ++end;
    }
    const Touch& t = touches[i];  // the closest point of the pair
    // A known pair lives on for as long as its points pass the filters above, whereas a new one
    // must also come within the enter distance. A pair in between is not recorded, so it produces
    // no exit later.
    if (j < previous.size() && previous[j].key == t.key && previous[j].trigger == t.trigger) {
      current.push_back(Pair{t.key, t.trigger});
      ++j;
    } else if (t.distance <= (t.trigger ? kTriggerDistance : kEnterDistance)) {
      current.push_back(Pair{t.key, t.trigger});
      if (Event* e = addEvent(t.trigger ? EventType::TriggerEnter : EventType::CollisionEnter, t.key); e && !t.trigger) {
        for (std::size_t k = i; k < end; ++k) {
          const btManifoldPoint& pt = touches[k].manifold->getContactPoint(touches[k].point);
          // Bullet's normal points from B towards A. Flipping it when the low collider is B makes
          // the stored normal point towards the low collider in both cases.
          const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB) * (touches[k].lowIsBody0 ? 1.0f : -1.0f);
          eventContacts.push_back(
              ContactPoint{0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())), normal});
        }
        e->contactCount = end - i;
      }
    }
    i = end;
  }
  // The list was built in key order, so previous stays sorted; PurgePairs removes entries without
  // reordering the rest.
  previous.swap(current);
}

void WorldImpl::DeliverEvents() {
  if (events.empty()) return;
  delivering = true;
  for (const Event& e : events) {
    for (bool toLow : {true, false}) {
      const Ref<Collider>& selfRef = toLow ? e.low : e.high;
      const Ref<Collider>& otherRef = toLow ? e.high : e.low;
      // Earlier handlers may have destroyed or disabled either side.
      auto live = [&] {
        Collider* s = selfRef.get();
        Collider* o = otherRef.get();
        return s && o && s->world_ == this && o->world_ == this;
      };
      if (!live()) break;
      Collider* self = selfRef.get();
      Collider* other = otherRef.get();
      const bool collision = e.type == EventType::CollisionEnter || e.type == EventType::CollisionExit;
      if (collision) {
        scratch.gameObject = &other->gameObject();
        scratch.collider = other;
        scratch.rigidbody = other->state_->owner;
        // The other side's velocity minus this side's. If low moves at 3 and high at -2 along an
        // axis, low is told -5 and high is told 5.
        scratch.relativeVelocity = toLow ? e.highVelocity - e.lowVelocity : e.lowVelocity - e.highVelocity;
        // Exit events have a contact count of zero, so this also empties the contacts left by the
        // previous event.
        scratch.contacts.assign(eventContacts.begin() + static_cast<std::ptrdiff_t>(e.firstContact),
                                eventContacts.begin() + static_cast<std::ptrdiff_t>(e.firstContact + e.contactCount));
        if (!toLow) {
          // Stored normals point towards the low collider; the high one gets them reversed, so
          // both sides see a normal pointing at themselves.
          for (ContactPoint& cp : scratch.contacts) cp.normal = -cp.normal;
        }
      }
      // The collider's object hears of it, and its body's object when that is another one.
      Ref<GameObject> targets[2] = {Ref<GameObject>(&self->gameObject()), nullptr};
      if (Rigidbody* rb = self->state_->owner; rb && &rb->gameObject() != &self->gameObject()) {
        targets[1] = Ref<GameObject>(&rb->gameObject());
      }
      for (const Ref<GameObject>& target : targets) {
        GameObject* object = target.get();
        if (!object) continue;
        // Handlers may add or remove components, so the loop runs over a list of references
        // instead of the object's own list.
        receivers.clear();
        for (const auto& component : object->components()) receivers.emplace_back(component.get());
        for (const Ref<Component>& receiver : receivers) {
          Component* component = receiver.get();
          if (!component || !component->isActiveAndEnabled()) continue;
          // Checked again before each handler, because the one before it may have removed either
          // collider; the dereferences of otherRef below rely on it.
          if (!live()) break;
          switch (e.type) {
            case EventType::CollisionEnter:
              component->OnCollisionEnter(scratch);
              break;
            case EventType::CollisionExit:
              component->OnCollisionExit(scratch);
              break;
            case EventType::TriggerEnter:
              component->OnTriggerEnter(*otherRef.get());
              break;
            case EventType::TriggerExit:
              component->OnTriggerExit(*otherRef.get());
              break;
          }
        }
      }
    }
  }
  delivering = false;
  events.clear();
}

}  // namespace physics_detail
}  // namespace engine
