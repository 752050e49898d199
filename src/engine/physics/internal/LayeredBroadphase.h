#pragma once
// The broadphase (physics internals only): one bounding-volume tree per set of collision layers,
// so a moved volume is only tested against the trees of layers it meets. Many large trigger
// volumes that ignore one another (the enemies' detection spheres) then never search each other.
// Each proxy's filter group holds its layers and its filter mask the layers they meet (see
// Simulation::insert).
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace wattle {

class LayeredBroadphase : public btBroadphaseInterface {
public:
    LayeredBroadphase();
    ~LayeredBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    // Pairs every moved proxy with what it overlaps in the trees its layers meet, then drops
    // pairs whose volumes no longer overlap.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    struct Proxy;
    struct Group {
        int layers = 0;
        int meets = 0;
        btDbvt tree;
        std::vector<Proxy*> moved;
    };
    Group& groupFor(int layers);

    btHashedOverlappingPairCache pairs_;
    std::vector<std::unique_ptr<Group>> groups_;
    int nextId_ = 0;
    bool anyMoved_ = false;
};

}  // namespace wattle
