/*
 * Turns Bullet's contact manifolds into trigger enter, trigger exit and collision messages for
 * behaviours. On each dispatch the moved children of followed bodies are settled, Bullet finds the
 * contacts, and the touching collider pairs are merged against those known from the dispatch
 * before. What began or ended is queued as events, with contact points in one shared list. Deliver
 * sends the queue out as a separate pass, and since a callback can destroy or unregister a
 * collider, both colliders of an event are checked by handle and id before each call.
 */
#include <algorithm>
#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

void PhysicsWorld::Impl::Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                               const btDispatcherInfo& info,
                                                               btDispatcher* dispatcher) {
    // The step's pairs are known: the bodies in them take their children's poses before the
    // contacts are found.
    SettlePairs(*pairs);
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    // Has to follow the base call, which brings the manifolds up to date. Events from several
    // dispatches add up until Deliver takes them.
    impl_.CollectContacts();
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                             btBroadphaseProxy* proxy1) const {
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a->getUserIndex() == kStaticObject && b->getUserIndex() == kStaticObject) return false;
    // An index of 0 stands for no body, so two objects that both carry 0 are not taken for parts
    // of one body.
    int bodyA = a->getUserIndex2();
    if (bodyA != 0 && bodyA == b->getUserIndex2()) return false;  // parts of one body
    // One mask stands for the whole object here. A body whose solids lie on different layers is
    // filtered again, child by child, in CollectContacts.
    return impl.LayersCollide(static_cast<uint32_t>(a->getUserIndex3()),
                              static_cast<uint32_t>(b->getUserIndex3()));
}

// The user index tells what the user pointer is: the collider itself for static and part objects,
// the RigidBody for body objects. For a compound, the child index from the contact point picks the
// solid, so solids_ has to stand in the order of the compound's children.
Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int index) {
    switch (object->getUserIndex()) {
        case kStaticObject:
        case kPartObject:
            return static_cast<Collider*>(object->getUserPointer());
        case kBodyObject: {
            auto* body = static_cast<RigidBody*>(object->getUserPointer());
            if (body->solids_.empty()) return nullptr;
            // Without a compound the index can be -1 or a triangle number, so it says nothing
            // about the solid.
            if (!body->compound_) return body->solids_.front();
            if (index < 0 || index >= static_cast<int>(body->solids_.size())) return nullptr;
            return body->solids_[index];
        }
        default:
            return nullptr;
    }
}

// A part is a bare collision object without a velocity of its own, so it reports that of its body.
// Only linear velocity counts; spin at the contact point is not added.
Vec3 PhysicsWorld::Impl::VelocityOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kBodyObject:
            return FromBt(static_cast<const btRigidBody*>(object)->getLinearVelocity());
        case kPartObject: {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            RigidBody* body = collider->body_;
            return body && body->body_ ? FromBt(body->body_->getLinearVelocity()) : Vec3{0.0f};
        }
        default:
            return Vec3{0.0f};
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    touching.clear();
    int manifoldCount = dispatcher.getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // The broad phase let these objects through on their combined layers, so single children
        // may still be on layers that ignore each other.
        bool filterChildren = IsMixed(o0) || IsMixed(o1);
        // Runs backwards because removeContactPoint moves the last point into the freed slot. With
        // four points, removing point 1 puts point 3 there, and that one has already been handled.
        for (int j = count - 1; j >= 0; --j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* c0 = Resolve(o0, point.m_index0);
            Collider* c1 = Resolve(o1, point.m_index1);
            if (!c0 || !c1) continue;
            if (filterChildren &&
                !LayersCollide(LayerMask::Of(c0->syncedLayer_).bits, LayerMask::Of(c1->syncedLayer_).bits)) {
                // Taking the point out before the solver reads the manifold stops the push as well
                // as the message.
                manifold->removeContactPoint(j);
                continue;
            }
            // Bullet keeps points whose surfaces have drifted slightly apart; a positive distance
            // is a gap.
            if (point.getDistance() > kTouchSlop) continue;
            // The lower id goes first, so a pair has one key whichever way Bullet ordered the
            // bodies: ids 7 and 3 give a = 3 and b = 7. As a result, a need not be the manifold's
            // body 0.
            if (c0->id_ > c1->id_) std::swap(c0, c1);
            touching.push_back(
                {PairKey(c0->id_, c1->id_), c0, c1, manifold, c0->isTrigger_ || c1->isTrigger_});
        }
    }
    // A pair is listed once for each touching point, so four points leave four entries with one
    // key. Sorting brings them together and unique keeps one.
    std::sort(touching.begin(), touching.end(),
              [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; });
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
                   touching.end());

    // Both lists are sorted by key: one merge finds what began and what ended.
    nextKnown.clear();
    // With known keys 2, 5, 9 and touching keys 5, 7: 2 ends, 5 is carried over, 7 begins, and 9
    // ends in the loop after this one.
    size_t k = 0;
    for (const TouchingPair& pair : touching) {
        while (k < known.size() && known[k].key < pair.key)
            Ended(known[k++]);
        if (k < known.size() && known[k].key == pair.key) {
            // The old entry is kept with the trigger flag it began with, and Ended goes by that
            // flag.
            nextKnown.push_back(known[k++]);
            continue;
        }
        Began(pair);
        nextKnown.push_back({pair.key, Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair.trigger});
    }
    while (k < known.size())
        Ended(known[k++]);
    known.swap(nextKnown);
}

// The kind has to be tested before the cast, since other objects carry a Collider in the user
// pointer.
bool PhysicsWorld::Impl::IsMixed(const btCollisionObject* object) {
    return object->getUserIndex() == kBodyObject &&
           static_cast<const RigidBody*>(object->getUserPointer())->mixedLayers_;
}

void PhysicsWorld::Impl::Began(const TouchingPair& pair) {
    Event event{pair.trigger ? Event::Enter : Event::Collide,
                pair.a,
                pair.b,
                pair.a->id_,
                pair.b->id_,
                0,
                0,
                Vec3{0.0f},
                Vec3{0.0f}};
    if (!pair.trigger) {
        const btPersistentManifold& m = *pair.manifold;
        bool aIsBody0 = false;
        // Points of all queued events share one list and each event names its slice: with 10
        // points stored and 3 added, firstPoint is 10 and pointCount 3.
        event.firstPoint = static_cast<int>(points.size());
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& p = m.getContactPoint(j);
            if (p.getDistance() > kTouchSlop) continue;
            Collider* c0 = Resolve(m.getBody0(), p.m_index0);
            Collider* c1 = Resolve(m.getBody1(), p.m_index1);
            // The manifold belongs to two whole objects, so with compounds it can also hold points
            // of other child pairs.
            if (!((c0 == pair.a && c1 == pair.b) || (c0 == pair.b && c1 == pair.a))) continue;
            aIsBody0 = c0 == pair.a;
            // Bullet's normal points from body 1 towards body 0.
            Vec3 normal = FromBt(p.m_normalWorldOnB);
            // The place is midway between the two surface points, and the normal is turned so that
            // it points towards collider a.
            points.push_back({(FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f,
                              aIsBody0 ? normal : -normal, p.getDistance()});
        }
        event.pointCount = static_cast<int>(points.size()) - event.firstPoint;
        if (event.pointCount == 0) return;
        // Read during the dispatch, before Bullet solves the contacts, so these are the velocities
        // of approach and not of the rebound.
        Vec3 v0 = VelocityOf(m.getBody0());
        Vec3 v1 = VelocityOf(m.getBody1());
        event.velocityA = aIsBody0 ? v0 : v1;
        event.velocityB = aIsBody0 ? v1 : v0;
    }
    events.push_back(event);
}

void PhysicsWorld::Impl::Ended(const KnownPair& pair) {
    // Only triggers have an exit message; a collision pair ends silently.
    if (!pair.trigger) return;
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    // A collider that left the simulation takes its pairs with it, without messages.
    if (!a || !b || !a->world_ || !b->world_ || PairKey(a->id_, b->id_) != pair.key) return;
    events.push_back({Event::Exit, pair.a, pair.b, a->id_, b->id_, 0, 0, Vec3{0.0f}, Vec3{0.0f}});
}

// The handle alone is not enough: a collider that is unregistered and registered again is the same
// object under a new id, and events from its earlier stay must not reach it.
bool PhysicsWorld::Impl::Current(const Ref<Collider>& ref, uint32_t id) {
    Collider* c = ref.Get();
    return c && c->world_ && c->id_ == id;
}

// Gathers handles before anything is sent, so a callback that adds or removes components does not
// disturb the walk over them. The list is shared and refilled on each call.
void PhysicsWorld::Impl::CollectTargets(const Collider& self) {
    targets.clear();
    auto add = [&](const SceneObject& object) {
        for (const auto& component : object.Components()) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) targets.emplace_back(behaviour);
        }
    };
    add(self.Owner());
    // When body and collider sit on one object, adding it again would send each message twice.
    if (self.body_ && &self.body_->Owner() != &self.Owner()) add(self.body_->Owner());
}

template <class Send>
bool PhysicsWorld::Impl::SendTo(const Ref<Collider>& self, uint32_t selfId, const Ref<Collider>& other,
                                uint32_t otherId, Send&& send) {
    if (!Current(self, selfId) || !Current(other, otherId)) return false;
    CollectTargets(*self.Get());
    for (const Ref<Behaviour>& ref : targets) {
        // Checked again for each behaviour, because the one before may have removed either
        // collider. The false result also tells Deliver to leave out the other side.
        if (!Current(self, selfId) || !Current(other, otherId)) return false;
        Behaviour* behaviour = ref.Get();
        if (behaviour && behaviour->IsActiveAndEnabled()) send(*behaviour, *self.Get(), *other.Get());
    }
    return true;
}

void PhysicsWorld::Impl::Deliver() {
    if (events.empty()) return;
    // The queues are swapped out first, so events queued while callbacks run land in the emptied
    // lists and wait for the next call.
    delivering.swap(events);
    deliveringPoints.swap(points);
    events.clear();
    points.clear();
    for (const Event& e : delivering) {
        switch (e.kind) {
            case Event::Enter:
            case Event::Exit: {
                bool enter = e.kind == Event::Enter;
                auto send = [enter](Behaviour& behaviour, Collider&, Collider& other) {
                    if (enter) {
                        behaviour.OnTriggerEntered(other);
                    } else {
                        behaviour.OnTriggerExited(other);
                    }
                };
                if (SendTo(e.a, e.idA, e.b, e.idB, send)) SendTo(e.b, e.idB, e.a, e.idA, send);
                break;
            }
            case Event::Collide: {
                std::span<const ContactPoint> span(deliveringPoints.data() + e.firstPoint, e.pointCount);
                auto sendA = [&](Behaviour& behaviour, Collider& self, Collider& other) {
                    // Velocity is that of the other collider as seen from self. If a moves at (2,
                    // 0, 0) and b rests, a is told (-2, 0, 0) and b (2, 0, 0). The span is valid
                    // only during the call, since the point lists are reused.
                    Contact contact{&self, &other, other.body_, e.velocityB - e.velocityA, span};
                    behaviour.OnCollision(contact);
                };
                if (!SendTo(e.a, e.idA, e.b, e.idB, sendA)) break;
                // Stored normals point towards a. Collider b gets turned copies, so each side sees
                // normals that point towards itself.
                flippedPoints.assign(span.begin(), span.end());
                for (ContactPoint& p : flippedPoints)
                    p.normal = -p.normal;
                std::span<const ContactPoint> flipped(flippedPoints);
                auto sendB = [&](Behaviour& behaviour, Collider& self, Collider& other) {
                    Contact contact{&self, &other, other.body_, e.velocityA - e.velocityB, flipped};
                    behaviour.OnCollision(contact);
                };
                SendTo(e.b, e.idB, e.a, e.idA, sendB);
                break;
            }
        }
    }
    delivering.clear();
    deliveringPoints.clear();
}

}  // namespace engine
