/*
 * Keeps a Bullet collision world matched to the engine's transforms and answers rays and trigger
 * events from it. An enabled collider takes a slot in CollisionWorld, and the slot number is
 * stored both in its slot_ and as the Bullet object's user index, which is how a hit or contact
 * finds its way back to the collider. Rays and steps both begin with Sync; a ray then runs through
 * the broadphase into Closest or AllHits, while Step sweeps for pairs, lets Bullet compute
 * contacts and compares the touching pairs with the last step's. The layer name table at the end
 * shares no state with the world.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// One level of a collider's chain of transforms as its pose was last worked
// out from: the transform and its local pose.
struct Link {
    // Compared by address and not read through here, so a link whose transform has since gone is
    // harmless.
    const Transform* transform;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// The world's record of one collider. A slot with a null collider is free, and loops over the
// entries must skip it.
struct Entry {
    Collider* collider = nullptr;
    std::weak_ptr<Component> weak;
    // Bullet keeps raw pointers to this object, so it lives on the heap and its address holds when
    // the vector of entries grows.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    glm::vec3 key{-1.0f};
    // Compared with other pointers or with null, and not dereferenced, since it can outlive the
    // body until the next Step looks it up again.
    Rigidbody* body = nullptr;
    bool inWorld = false;
    // Unlike a slot, a serial is not reused. A collider disabled and enabled again gets a new one,
    // so its old pairs end and its touching pairs begin anew.
    uint64_t serial = 0;
    // A collider's pose reads its transform and every one above it, and
    // every query syncs: what those read last time, and the center, tell
    // whether working the pose out again could give anything new.
    std::vector<Link> chain;
    glm::vec3 chainCenter{0.0f};
};

// Weak references, so a remembered pair does not keep a destroyed collider alive.
struct PairRecord {
    std::weak_ptr<Component> a, b;
};

// The broadphase: every step the boxes are sorted along x and swept once,
// and the pairs found replace the last step's. Adding, moving and removing a
// collider cost nothing; a step costs a sort and the overlaps it meets. The
// overlaps are capped: colliders stacked on one place overlap each with each
// (twenty thousand of them make two hundred million pairs), and past the cap
// the rest are left out of that step, said once in the log. The sort is
// stable, so the same pairs are kept from one step to the next; a pair left
// out is found in the first step with room for it.
class SweepBroadphase : public btSimpleBroadphase {
public:
    static constexpr int kMaxPairs = 4096;
    // Boxes that overlap along x but not along y or z produce no pairs yet still cost a test each,
    // so the pair cap alone would not bound a step. This limit, 2,097,152 tests, is shared by both
    // sweeps.
    static constexpr int64_t kMaxTests = int64_t{1} << 21;

    explicit SweepBroadphase(int maxProxies) : btSimpleBroadphase(maxProxies) {}

    // Sweeps movers against movers, then movers against statics, stamping the pairs it finds with
    // this step's number. Pairs left with an older stamp are removed at the end.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // Two static volumes never pair: the statics are swept only against
        // the rest, so a scene of many fixed volumes costs little more than its sort.
        movers_.clear();
        statics_.clear();
        for (int i = 0; i <= m_LastHandleIndex; ++i) {
            btBroadphaseProxy* p = &m_pHandles[i];
            // A handle without a client object is free.
            if (!p->m_clientObject) continue;
            const bool fixed = (p->m_collisionFilterGroup & btBroadphaseProxy::StaticFilter) &&
                               !(p->m_collisionFilterMask & btBroadphaseProxy::StaticFilter);
            (fixed ? statics_ : movers_).push_back(p);
        }
        std::sort(movers_.begin(), movers_.end(), before);
        std::sort(statics_.begin(), statics_.end(), before);
        ++stamp_;
        int pairs = 0;
        int64_t tests = 0;
        bool capped = false;
        auto test = [&](btBroadphaseProxy* a, btBroadphaseProxy* b) {
            // The assignment sets the flag and the negation returns false, which tells the caller
            // to stop sweeping.
            if (++tests > kMaxTests) return !(capped = true);
            if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax) ||
                !m_pairCache->needsBroadphaseCollision(a, b))
                return true;
            // Checked after the box and filter tests, so rejected candidates do not use up the
            // room for pairs.
            if (pairs == kMaxPairs) return !(capped = true);
            // For a pair already in the cache this returns the existing one, so its contacts carry
            // over and only the stamp is renewed.
            if (btBroadphasePair* pair = m_pairCache->addOverlappingPair(a, b)) {
                pair->m_internalTmpValue = stamp_;
                ++pairs;
            }
            return true;
        };
        // Whatever starts first along x looks ahead for what starts within it.
        auto ahead = [&](btBroadphaseProxy* a, const std::vector<btBroadphaseProxy*>& list, size_t from) {
            // The list is sorted by its boxes' start, so the first box starting beyond a's end
            // finishes the search. If a spans x 0 to 3 and the others start at 1, 2 and 5, the
            // first two are tested and the third stops the loop.
            for (size_t k = from; k < list.size() && list[k]->m_aabbMin.x() <= a->m_aabbMax.x(); ++k)
                if (!test(a, list[k])) return false;
            return true;
        };
        for (size_t i = 0; i < movers_.size(); ++i)
            if (!ahead(movers_[i], movers_, i + 1)) break;
        // Walks both lists like a merge. The box that starts first is tested against the other
        // list from its current position and then dropped, so a mover and a static meet at most
        // once. The result of ahead can be ignored because the loop condition reads capped.
        for (size_t i = 0, j = 0; !capped && i < movers_.size() && j < statics_.size();) {
            if (before(movers_[i], statics_[j])) ahead(movers_[i++], statics_, j);
            else ahead(statics_[j++], movers_, i);
        }
        if (capped && !said_) {
            said_ = true;
            Log::Warning("Physics: more than " + std::to_string(kMaxPairs) + " overlapping pairs or " +
                         std::to_string(kMaxTests) +
                         " box tests in one step (colliders stacked on one place?); the rest are left out");
        }
        // What this step did not find is over. Backwards: a removal moves the
        // last pair, already seen, into its place.
        btBroadphasePairArray& all = m_pairCache->getOverlappingPairArray();
        for (int k = all.size() - 1; k >= 0; --k)
            if (all[k].m_internalTmpValue != stamp_)
                m_pairCache->removeOverlappingPair(all[k].m_pProxy0, all[k].m_pProxy1, dispatcher);
    }

    // Goes through the handles directly and does not need the sorted lists, so a collider moved by
    // Sync can be hit before the next step's sweep.
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
        for (int i = 0; i <= m_LastHandleIndex; ++i) {
            btBroadphaseProxy* p = &m_pHandles[i];
            if (!p->m_clientObject) continue;
            // The world's ray callback leaves the boxes to the broadphase.
            btVector3 bounds[2] = {p->m_aabbMin - aabbMax, p->m_aabbMax - aabbMin};
            btScalar lambda = 0;
            // The box is widened by the extents of the cast volume, which reduces the test to a
            // single line. Lambda runs from 0 at the start to the ray's length, so boxes behind or
            // beyond the ray are skipped.
            if (!btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, lambda, 0,
                            callback.m_lambda_max))
                continue;
            if (!callback.process(p)) return;
        }
        (void)to;
    }

private:
    // Along x, and in the order they came for boxes that start together.
    static bool before(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        // The id breaks ties, so std::sort, which is not stable itself, still gives one definite
        // order.
        if (a->m_aabbMin.x() != b->m_aabbMin.x()) return a->m_aabbMin.x() < b->m_aabbMin.x();
        return a->m_uniqueId < b->m_uniqueId;
    }

    std::vector<btBroadphaseProxy*> movers_, statics_;
    int stamp_ = 0;
    bool said_ = false;
};

// Owns the Bullet world and the entries, and is the one place that adds, moves, reshapes or
// removes collision objects. Callers reach it through Get.
class CollisionWorld {
public:
    static CollisionWorld& Get() {
        // Never destroyed: objects still in the world at exit remove their colliders from it.
        static CollisionWorld* w = new CollisionWorld;
        return *w;
    }

    // The broadphase holds a fixed number of colliders.
    static constexpr int kMaxColliders = 65535;

    // Runs on the first call to Get, which is also what hooks Step into the fixed phase.
    CollisionWorld()
        : dispatcher_(&config_), broadphase_(kMaxColliders + 1), world_(&dispatcher_, &broadphase_, &config_) {
        World::Get().AddSystem(Phase::Fixed, [] { Physics::Step(); });
    }

    // Does nothing for a collider that already has a slot. One refused for lack of room keeps
    // slot_ at -1, so a later Remove ignores it.
    void Add(Collider* c) {
        if (c->slot_ >= 0) return;
        if (count_ >= kMaxColliders) {
            if (!full_)
                Log::Warning("Physics: more than " + std::to_string(kMaxColliders) +
                             " colliders; the rest are left out of the collision world");
            full_ = true;
            return;
        }
        // Slots freed by Remove are reused before the vector grows, so live colliders keep their
        // index and the user indices stay valid.
        int slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<int>(entries_.size());
            entries_.emplace_back();
        }
        Entry& e = entries_[slot];
        e = Entry{};
        e.collider = c;
        e.weak = c->weak_from_this();
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserIndex(slot);
        e.body = c->attachedRigidbody();
        e.serial = ++serial_;
        c->slot_ = slot;
        ++count_;
        // Builds the shape and enters the object into the world, which needs the body and the slot
        // set above.
        refresh(e);
    }

    // Leaves pairs_ alone on purpose: the next Step no longer finds the collider's pairs touching
    // and reports their exit.
    void Remove(Collider* c) {
        if (c->slot_ < 0 || c->slot_ >= static_cast<int>(entries_.size())) return;
        Entry& e = entries_[c->slot_];
        // The object has to leave the Bullet world before the entry is cleared, since clearing
        // frees it and the world would keep a dangling pointer.
        if (e.inWorld) world_.removeCollisionObject(e.object.get());
        free_.push_back(c->slot_);
        c->slot_ = -1;
        e = Entry{};
        --count_;
    }

    // Sets a flag that the next Step acts on. Rays in between are unaffected, as their filter
    // reads layers and not static or moving groups.
    void BodiesChanged() { bodiesDirty_ = true; }

    // Moves or reshapes every collider whose transform changed.
    void Sync() {
        for (auto& e : entries_)
            if (e.collider) refresh(e);
    }

    // The order matters: bodies first, then poses, then pairs, contacts and finally events, each
    // stage reading what the one before it wrote.
    void Step() {
        if (bodiesDirty_) {
            bodiesDirty_ = false;
            for (auto& e : entries_) {
                if (!e.collider) continue;
                Rigidbody* rb = e.collider->attachedRigidbody();
                if (rb != e.body) {
                    e.body = rb;
                    // The filter group is given to Bullet when an object is added, so gaining or
                    // losing a body means taking the object out. The refresh below puts it back
                    // under the right group.
                    if (e.inWorld) world_.removeCollisionObject(e.object.get());
                    e.inWorld = false;
                    refresh(e, true);
                }
            }
        }
        Sync();
        // Sync has handed the broadphase every box that moved; the world's own
        // detection would hand it all of them again.
        world_.computeOverlappingPairs();
        dispatcher_.dispatchAllCollisionPairs(world_.getPairCache(), world_.getDispatchInfo(), &dispatcher_);

        std::map<std::pair<uint64_t, uint64_t>, PairRecord> now;
        int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            bool touching = false;
            // Bullet also keeps contact points for shapes that are merely close, with a positive
            // distance. Only a distance of zero or less counts as touching.
            for (int p = 0; p < m->getNumContacts() && !touching; ++p)
                touching = m->getContactPoint(p).getDistance() <= 0.0f;
            if (!touching) continue;
            int ia = m->getBody0()->getUserIndex();
            int ib = m->getBody1()->getUserIndex();
            if (ia < 0 || ib < 0) continue;
            Entry& a = entries_[ia];
            Entry& b = entries_[ib];
            if (!a.collider || !b.collider) continue;
            // A pair reports when at least one side is a trigger, at least one has a body, and the
            // two bodies differ. So two colliders under the same Rigidbody do not report each
            // other.
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (!a.body && !b.body) continue;
            if (a.body == b.body) continue;
            // The older serial goes first, so a pair has the same key in whichever order Bullet
            // names its two objects.
            Entry* first = a.serial < b.serial ? &a : &b;
            Entry* second = first == &a ? &b : &a;
            now[{first->serial, second->serial}] = PairRecord{first->weak, second->weak};
        }

        struct Event {
            int kind;  // 0 enter, 1 stay, 2 exit
            PairRecord pair;
        };
        std::vector<Event> events;
        // A pair also in the last step's map is a stay, otherwise an enter. Exits are appended
        // after these, so within one step they are delivered last.
        for (auto& [key, rec] : now) events.push_back({pairs_.count(key) ? 1 : 0, rec});
        for (auto& [key, rec] : pairs_)
            if (!now.count(key)) events.push_back({2, rec});
        // Stored before any callback runs. The events hold their own copies, so callbacks may
        // enable or disable colliders without disturbing the loop below.
        pairs_ = std::move(now);

        for (auto& ev : events) {
            // The locks keep both colliders in memory while the callbacks run, even if one of them
            // destroys the other.
            auto a = ev.pair.a.lock();
            auto b = ev.pair.b.lock();
            // A destroyed collider leaves without a word; a disabled one still says goodbye.
            if (!a || !b || !a->alive() || !b->alive()) continue;
            auto* ca = static_cast<Collider*>(a.get());
            auto* cb = static_cast<Collider*>(b.get());
            deliver(ev.kind, ca, cb);
            deliver(ev.kind, cb, ca);
        }
    }

    // Shared by the nearest-hit and all-hits queries; make builds the Bullet callback that differs
    // between them. The direction need not be unit length, and the distances that come out are in
    // world units.
    template <class Callback>
    void Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int mask, Callback&& make,
             std::vector<RaycastHit>& out, bool nearestOnly) {
        Sync();
        float len = glm::length(direction);
        // Written as negated comparisons so that NaN is turned away along with zero and negative
        // values. The early return leaves out untouched.
        if (!(len > 0.0f) || !(maxDistance > 0.0f) || count_ == 0) return;
        glm::vec3 dir = direction / len;
        float reach = maxDistance;
        // Bullet needs a finite end point. The box around all colliders is taken and its corner
        // farthest from the origin sets the length: for one box from -1 to 1 on each axis and a
        // ray from (0, 0, -5), that corner is about 6.16 away and reach becomes about 7.16.
        if (!std::isfinite(reach)) {
            // Far enough to leave everything the world holds, and no further, to keep precision.
            btVector3 mn, mx;
            bool any = false;
            for (auto& e : entries_) {
                if (!e.collider || !e.inWorld) continue;
                btVector3 a, b;
                e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), a, b);
                if (!any) mn = a, mx = b, any = true;
                else mn.setMin(a), mx.setMax(b);
            }
            if (!any) return;
            float far = 0.0f;
            for (int i = 0; i < 8; ++i) {
                // The three bits of i pick the minimum or maximum on each axis; i = 5 gives
                // maximum x, minimum y, maximum z.
                glm::vec3 corner{(i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z()};
                far = std::max(far, glm::length(corner - origin));
            }
            reach = far + 1.0f;
        }
        btVector3 from = bt(origin), to = bt(origin + dir * reach);
        auto cb = make(from, to);
        // Needed before rayTest, because the callback's layer filter looks up entries by slot.
        cb.entries = &entries_;
        cb.mask = mask;
        world_.rayTest(from, to, cb);
        cb.collect(out, reach);
        // All-hits results arrive in the order the broadphase visited them, not by distance.
        std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        if (nearestOnly && out.size() > 1) out.resize(1);
    }

    int Count() const { return count_; }

private:
    // Brings one entry in line with its collider, doing the least that suffices: nothing, a new
    // pose, or a new shape. With force it rebuilds the shape even when the dimensions are
    // unchanged.
    void refresh(Entry& e, bool force = false) {
        Collider* c = e.collider;
        Transform& t = c->gameObject->transform;
        glm::vec3 key = c->shapeKey();
        if (!force && e.inWorld && e.shape && key == e.key && chainUnchanged(e, t, c->center)) return;
        // Recorded before the checks below, so a chain that changed but gave the same pose takes
        // the quick way out next time.
        remember(e, t, c->center);
        glm::vec3 scale, pos;
        glm::quat rot;
        if (!t.parent()) {
            // Most colliders sit on root objects: their local pose is their world pose.
            scale = glm::abs(t.localScale);
            rot = t.localRotation;
            // The center uses the signed scale while the shape uses the absolute one: a center of
            // 1 under a scale of -2 lands at -2, but the size is still doubled.
            pos = t.localPosition + rot * (c->center * t.localScale);
        } else {
            scale = glm::abs(t.lossyScale());
            pos = t.TransformPoint(c->center);
            rot = t.rotation();
        }
        // Scale is compared as an absolute value, so flipping an axis from 1 to -1 moves the
        // collider at most and does not rebuild it.
        bool reshape = force || !e.shape || scale != e.scale || key != e.key;
        bool moved = pos != e.position || rot != e.rotation;
        if (!reshape && !moved && e.inWorld) return;
        if (reshape) {
            e.scale = scale;
            e.key = key;
            e.shape = makeShape(c, scale);
            // Must follow directly, as the assignment above has just freed the shape the object
            // was pointing to.
            e.object->setCollisionShape(e.shape.get());
        }
        e.position = pos;
        e.rotation = rot;
        btTransform tr;
        tr.setOrigin(bt(pos));
        // Bullet takes w last, while glm's constructor, as used in Entry, takes it first.
        tr.setRotation(btQuaternion(rot.x, rot.y, rot.z, rot.w));
        e.object->setWorldTransform(tr);
        if (!e.inWorld) {
            // Static volumes never pair with each other in the broadphase.
            if (e.body)
                world_.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
            else
                world_.addCollisionObject(e.object.get(), btBroadphaseProxy::StaticFilter,
                                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            e.inWorld = true;
        } else if (reshape) {
            // Leaving and re-entering the world drops the pairs and contacts Bullet had cached for
            // the old shape. The trigger state survives, because pairs_ is keyed by serial and not
            // by Bullet's pairs.
            world_.removeCollisionObject(e.object.get());
            world_.addCollisionObject(e.object.get(),
                                      e.body ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                                      e.body ? btBroadphaseProxy::AllFilter
                                             : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            world_.updateSingleAabb(e.object.get());
        }
    }

    // Zero and negative zero count as different here, which costs one needless recomputation and
    // nothing else.
    static bool same(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

    // Bit for bit, as a pose computed from equal bits comes out equal.
    static bool chainUnchanged(const Entry& e, const Transform& t, const glm::vec3& center) {
        if (!same(&center, &e.chainCenter, sizeof center)) return false;
        const Transform* at = &t;
        for (const Link& l : e.chain) {
            if (at != l.transform || !same(&at->localPosition, &l.position, sizeof l.position) ||
                !same(&at->localRotation, &l.rotation, sizeof l.rotation) ||
                !same(&at->localScale, &l.scale, sizeof l.scale))
                return false;
            at = at->parent();
        }
        // The walk must end at the root together with the record, so a parent added above the old
        // root counts as a change. An empty chain means no pose has been recorded yet.
        return at == nullptr && !e.chain.empty();
    }

    static void remember(Entry& e, const Transform& t, const glm::vec3& center) {
        e.chain.clear();
        for (const Transform* at = &t; at; at = at->parent())
            e.chain.push_back(Link{at, at->localPosition, at->localRotation, at->localScale});
        e.chainCenter = center;
    }

    // Expects s without negative components, as refresh passes it. Sizes are floored at kMin so
    // that a zero dimension still gives a valid shape.
    static std::unique_ptr<btCollisionShape> makeShape(Collider* c, const glm::vec3& s) {
        constexpr float kMin = 1e-4f;
        switch (c->kind()) {
            case Collider::Kind::Box: {
                // Bullet takes half extents: a size of (2, 0, 1) at scale (1, 1, 3) becomes (1,
                // 0.0001, 1.5).
                glm::vec3 half = glm::max(glm::abs(static_cast<BoxCollider*>(c)->size) * s * 0.5f, glm::vec3(kMin));
                auto shape = std::make_unique<btBoxShape>(bt(half));
                // The margin stays at or below half the thinnest half extent, so a thin box is not
                // swallowed by it. In the example above it is 0.00005.
                shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
                return shape;
            }
            case Collider::Kind::Sphere: {
                // A sphere cannot be stretched, so the largest axis scale applies: radius 0.5 at
                // scale (1, 3, 2) gives 1.5.
                float r = std::abs(static_cast<SphereCollider*>(c)->radius) * std::max(s.x, std::max(s.y, s.z));
                return std::make_unique<btSphereShape>(std::max(r, kMin));
            }
            case Collider::Kind::Capsule: {
                auto* cap = static_cast<CapsuleCollider*>(c);
                // Directions outside 0 to 2 are brought to the nearest axis, which also keeps the
                // indexing of s in range.
                int axis = std::clamp(cap->direction, 0, 2);
                float along = s[axis];
                float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
                float r = std::max(std::abs(cap->radius) * across, kMin);
                // Bullet measures a capsule's height between the cap centers, while the
                // component's height includes the caps. Radius 0.5 and height 2 at scale 1 give 1;
                // a height shorter than both caps gives 0, which is a sphere.
                float h = std::max(std::abs(cap->height) * along - 2.0f * r, 0.0f);
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
                return std::make_unique<btCapsuleShape>(r, h);
            }
        }
        return nullptr;
    }

    // Tells self's side of the pair about other; Step calls it once in each direction.
    static void deliver(int kind, Collider* self, Collider* other) {
        // A collider on a child object reports to its own object and also to the object holding
        // the Rigidbody. If both are the same object, it is told once.
        std::vector<GameObject*> targets{self->gameObject};
        if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject != self->gameObject)
            targets.push_back(rb->gameObject);
        for (GameObject* obj : targets) {
            if (!obj->alive() || !obj->activeInHierarchy()) continue;
            // A snapshot of weak references, because a callback may add or remove components on
            // the object being walked.
            std::vector<std::weak_ptr<Component>> list;
            for (auto& comp : obj->components()) list.push_back(comp);
            for (auto& w : list) {
                auto comp = w.lock();
                auto* b = comp ? detail::CastComponent<Behaviour>(comp.get()) : nullptr;
                // Checked just before each call, so a behaviour disabled by an earlier callback in
                // this loop is skipped. Colliders are behaviours too and are left out.
                if (!b || !b->isActiveAndEnabled() || detail::CastComponent<Collider>(comp.get())) continue;
                if (kind == 0) b->OnTriggerEnter(other);
                else if (kind == 1) b->OnTriggerStay(other);
                else b->OnTriggerExit(other);
            }
        }
    }

    // The declaration order counts: each of these four is constructed from pointers to the ones
    // before it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    SweepBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<Entry> entries_;
    std::vector<int> free_;
    // The trigger pairs touching in the last step, keyed by the two serials with the smaller
    // first.
    std::map<std::pair<uint64_t, uint64_t>, PairRecord> pairs_;
    uint64_t serial_ = 0;
    int count_ = 0;
    bool bodiesDirty_ = false;
    bool full_ = false;
};

// The ray filter shared by both callbacks. It replaces Bullet's own group and mask test, so static
// volumes and moving bodies are hit alike.
bool layerInMask(const std::vector<Entry>* entries, const btCollisionObject* obj, int mask) {
    int slot = obj->getUserIndex();
    if (slot < 0 || slot >= static_cast<int>(entries->size())) return false;
    const Entry& e = (*entries)[slot];
    if (!e.collider) return false;
    int layer = e.collider->gameObject->layer();
    // Shifting as unsigned makes bit 31 an ordinary bit in a negative mask. With -1793 and layer 9
    // the bit is 0 and the collider is skipped. The layer must lie within 0 to 31.
    return (static_cast<uint32_t>(mask) >> layer) & 1u;
}

struct AllHits : btCollisionWorld::AllHitsRayResultCallback {
    AllHits(const btVector3& f, const btVector3& t) : AllHitsRayResultCallback(f, t) {}
    const std::vector<Entry>* entries = nullptr;
    int mask = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return layerInMask(entries, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    void collect(std::vector<RaycastHit>& out, float reach) const {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            RaycastHit h;
            h.collider = (*entries)[m_collisionObjects[i]->getUserIndex()].collider;
            h.point = gl(m_hitPointWorld[i]);
            h.normal = gl(m_hitNormalWorld[i]);
            // The fraction is relative to the ray length given to Bullet: 0.25 of a reach of 40 is
            // a distance of 10. That is why collect must get the same reach as the cast.
            h.distance = m_hitFractions[i] * reach;
            out.push_back(h);
        }
    }
};

// Bullet shortens the search with each nearer hit, so collect adds at most one result.
struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
    const std::vector<Entry>* entries = nullptr;
    int mask = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return layerInMask(entries, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    void collect(std::vector<RaycastHit>& out, float reach) const {
        if (!hasHit()) return;
        RaycastHit h;
        h.collider = (*entries)[m_collisionObject->getUserIndex()].collider;
        h.point = gl(m_hitPointWorld);
        h.normal = gl(m_hitNormalWorld);
        h.distance = m_closestHitFraction * reach;
        out.push_back(h);
    }
};

// The one table behind all LayerMask functions. Layers without a name hold an empty string.
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

// ---------------- components ----------------

Rigidbody* Collider::attachedRigidbody() const { return gameObject ? gameObject->GetComponentInParent<Rigidbody>() : nullptr; }

// Computed from the transform at the time of the call, so it needs no Sync and also works for a
// collider that is not in the world.
void Collider::GetBounds(glm::vec3& min, glm::vec3& max) const {
    Transform& t = gameObject->transform;
    glm::vec3 s = glm::abs(t.lossyScale());
    glm::vec3 half;
    switch (kind()) {
        case Kind::Box: half = glm::abs(static_cast<const BoxCollider*>(this)->size) * s * 0.5f; break;
        case Kind::Sphere: half = glm::vec3(static_cast<const SphereCollider*>(this)->radius * std::max(s.x, std::max(s.y, s.z))); break;
        case Kind::Capsule: {
            auto* c = static_cast<const CapsuleCollider*>(this);
            int axis = std::clamp(c->direction, 0, 2);
            float r = c->radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            half = glm::vec3(r);
            // The half height never falls below the radius, matching a capsule that has shrunk to
            // a sphere.
            half[axis] = std::max(c->height * s[axis] * 0.5f, r);
            break;
        }
    }
    glm::mat3 rot = glm::mat3_cast(t.rotation());
    glm::vec3 extent{0.0f};
    // Sums what each rotated axis contributes, by absolute value, to the world axes. Half extents
    // (2, 1, 1) turned 90 degrees about z give (1, 2, 1).
    for (int i = 0; i < 3; ++i) extent += glm::abs(rot[i]) * half[i];
    glm::vec3 c = t.TransformPoint(center);
    min = c - extent;
    max = c + extent;
}

void Collider::OnEnable() { CollisionWorld::Get().Add(this); }
void Collider::OnDisable() { CollisionWorld::Get().Remove(this); }
// Covers a collider destroyed while still in the world. Remove uses only slot_ and the entry, not
// kind() or shapeKey(), whose overrides are already gone at this point.
Collider::~Collider() {
    if (slot_ >= 0) CollisionWorld::Get().Remove(this);
}

void Rigidbody::OnAttach() { CollisionWorld::Get().BodiesChanged(); }
void Rigidbody::OnDetach() { CollisionWorld::Get().BodiesChanged(); }


// ---------------- queries ----------------

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    std::vector<RaycastHit> out;
    CollisionWorld::Get().Ray(origin, direction, maxDistance, layerMask,
                              [](const btVector3& f, const btVector3& t) { return Closest(f, t); }, out, true);
    // On a miss hit is left as the caller passed it.
    if (out.empty() || out[0].distance > maxDistance) return false;
    hit = out[0];
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> out;
    CollisionWorld::Get().Ray(origin, direction, maxDistance, layerMask,
                              [](const btVector3& f, const btVector3& t) { return AllHits(f, t); }, out, false);
    out.erase(std::remove_if(out.begin(), out.end(), [&](const RaycastHit& h) { return h.distance > maxDistance; }),
              out.end());
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

void Physics::SyncTransforms() { CollisionWorld::Get().Sync(); }
void Physics::Step() { CollisionWorld::Get().Step(); }
int Physics::ColliderCount() { return CollisionWorld::Get().Count(); }

// ---------------- layer names ----------------

int LayerMask::NameToLayer(const std::string& name) {
    // Without this check an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    auto& names = layerNames();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? layerNames()[layer] : ""; }

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer > 31) {
        Log::Error("LayerMask.SetLayerName: no layer " + std::to_string(layer) + " (layers are 0 to 31)");
        return;
    }
    // Masks built earlier keep their bits; only later lookups see the new name.
    layerNames()[layer] = name;
}

// "Water" and "UI" with their default layers 4 and 5 give 16 + 32 = 48. No known names give 0,
// which hits nothing.
int LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    // A mask containing layer 31 comes out negative, which layerInMask reads back correctly.
    return static_cast<int>(mask);
}

// Collider itself is abstract and is not registered; only the concrete kinds are.
REGISTER_COMPONENT(BoxCollider)
REGISTER_COMPONENT(SphereCollider)
REGISTER_COMPONENT(CapsuleCollider)
REGISTER_COMPONENT(Rigidbody)

}  // namespace engine
