/*
 * Finds candidate collision pairs for Bullet with a separate bounding-volume tree for each
 * distinct layer set. Creating a proxy, or moving it out of its leaf's volume, queues it in its
 * group. calculateOverlappingPairs then searches the trees that group meets, empties the queues
 * and drops pairs that came apart. Ray and box queries walk the trees directly, without looking at
 * layers.
 */
#include "engine/physics/internal/LayeredBroadphase.h"

#include <algorithm>

namespace wattle {

namespace {

// Volumes grow by this much (units) when they are moved, so small moves need no tree update.
constexpr btScalar kMargin = 0.05f;

struct Visit : btDbvt::ICollide {
    explicit Visit(btBroadphaseAabbCallback& cb) : cb(cb) {}
    void Process(const btDbvtNode* leaf) override {
        cb.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    btBroadphaseAabbCallback& cb;
};

}  // namespace

struct LayeredBroadphase::Proxy : btBroadphaseProxy {
    using btBroadphaseProxy::btBroadphaseProxy;
    // The leaf's volume may be larger than the proxy's own box; pairing goes by the leaf.
    btDbvtNode* leaf = nullptr;
    // Stays valid as groups_ grows, because the vector holds pointers to the groups.
    Group* group = nullptr;
    // True exactly while the proxy is in its group's moved list, so it is queued at most once.
    bool moved = false;
};

LayeredBroadphase::LayeredBroadphase() = default;

LayeredBroadphase::~LayeredBroadphase() = default;

// Matches the whole set, not an overlap: layers 3 and layers 1 get separate trees.
LayeredBroadphase::Group& LayeredBroadphase::groupFor(int layers) {
    for (auto& g : groups_)
        if (g->layers == layers)
            return *g;
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->layers = layers;
    return *groups_.back();
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int group, int mask,
                                                  btDispatcher* /*dispatcher*/) {
    auto* p = new Proxy(aabbMin, aabbMax, userPtr, group, mask);
    // The pair cache hashes and orders pairs by this id, so ids are not reused.
    p->m_uniqueId = ++nextId_;
    Group& g = groupFor(group);
    g.meets = mask;  // the layer table is the same for every proxy of the group
    p->group = &g;
    p->leaf = g.tree.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    // A new proxy counts as moved, or it would get no pairs until something else moved into it.
    p->moved = true;
    g.moved.push_back(p);
    anyMoved_ = true;
    return p;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    p->group->tree.remove(p->leaf);
    // The queue and the pair cache hold raw pointers, so both must let go of the proxy before it
    // is deleted.
    if (p->moved) {
        auto& m = p->group->moved;
        m.erase(std::find(m.begin(), m.end(), p));
    }
    pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
    delete p;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    btDbvtVolume v = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // update returns false while the new box still fits the leaf's volume. A side grown to 1.05
    // absorbs a move to 1.03; a move to 1.06 regrows it to 1.11 and queues the proxy.
    if (p->group->tree.update(p->leaf, v, kMargin) && !p->moved) {
        p->moved = true;
        p->group->moved.push_back(p);
        anyMoved_ = true;
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                                btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    Visit visit(callback);
    btAlignedObjectArray<const btDbvtNode*> stack;
    for (auto& g : groups_)
        g->tree.rayTestInternal(g->tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                                callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, stack,
                                visit);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    Visit visit(callback);
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& g : groups_) g->tree.collideTV(g->tree.m_root, bounds, visit);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // With no leaf changed, the existing pairs still hold.
    if (!anyMoved_)
        return;
    struct Pairer : btDbvt::ICollide {
        btOverlappingPairCache* cache;
        Proxy* moved;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<Proxy*>(leaf->data);
            // A group that meets its own layers finds the moved proxy's own leaf too.
            if (other != moved)
                cache->addOverlappingPair(moved, other);
        }
    } pairer;
    pairer.cache = &pairs_;
    for (auto& g : groups_) {
        for (Proxy* p : g->moved) {
            pairer.moved = p;
            // Meets 6 against layers 2 shares a bit and is searched; against layers 1 it is
            // skipped.
            for (auto& h : groups_)
                if ((g->meets & h->layers) != 0 && h->tree.m_root)
                    h->tree.collideTV(h->tree.m_root, p->leaf->volume, pairer);
        }
    }
    for (auto& g : groups_) {
        for (Proxy* p : g->moved) p->moved = false;
        g->moved.clear();
        g->tree.optimizeIncremental(1);
    }
    anyMoved_ = false;
    // Pairs whose volumes came apart go; their contacts end with them.
    btBroadphasePairArray& all = pairs_.getOverlappingPairArray();
    // Removal puts the last pair into the freed slot, so the index advances only past a pair that
    // is kept.
    for (int i = 0; i < all.size();) {
        auto* a = static_cast<Proxy*>(all[i].m_pProxy0);
        auto* b = static_cast<Proxy*>(all[i].m_pProxy1);
        if (Intersect(a->leaf->volume, b->leaf->volume))
            ++i;
        else
            pairs_.removeOverlappingPair(a, b, dispatcher);
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds;
    bool any = false;
    for (auto& g : groups_) {
        if (!g->tree.m_root)
            continue;
        // The first non-empty tree must set the bounds, which start uninitialised.
        if (any)
            Merge(bounds, g->tree.m_root->volume, bounds);
        else
            bounds = g->tree.m_root->volume;
        any = true;
    }
    if (!any)
        bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace wattle
