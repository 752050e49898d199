// A contact record travels whole as a message's payload, as "Damage" messages carry one.
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/Contact.h"

namespace wattle::test {

// Sends a contact record through the world's by-name message dispatch and checks what the
// receiving component gets. DamageTaker registers its method under "Damage" in describe, and each
// call appends a copy to hits, so the test reads the deliveries back in the order they were sent.
class DamageTaker : public Component {
public:
    std::vector<ContactPoint> hits;
    void Damage(const ContactPoint& contact) { hits.push_back(contact); }
    static void describe(TypeBuilder<DamageTaker>& t) { t.message("Damage", &DamageTaker::Damage); }
};
WATTLE_COMPONENT(DamageTaker);

namespace {

using ContactMessage = PhysicsTest;

TEST_F(ContactMessage, DamageCarriesTheWholeRecordAndADefaultWithoutOne) {
    SceneObject& target = box("Turkey", {0, 0, 0}, {1, 1, 1});
    SceneObject& shot = ball("Bullet", {0, 2, 0}, 0.1f);
    auto& taker = target.add<DamageTaker>();
    ContactPoint c;
    c.point = {0, 0.5f, 0};
    c.normal = Vec3::up();
    c.thisCollider = target.get<Collider>();
    c.otherCollider = shot.get<Collider>();
    c.separation = -0.02f;

    world->sendMessage(target, "Damage", MessageArg(c));
    // An int doesn't match the handler's parameter type, yet the handler still runs. That is why
    // hits ends up with two entries, the second with a null otherCollider.
    world->sendMessage(target, "Damage", MessageArg(5));  // no record: a default one
    ASSERT_EQ(taker.hits.size(), 2u);
    const ContactPoint& got = taker.hits[0];
    EXPECT_EQ(got.point, c.point);
    EXPECT_EQ(got.normal, c.normal);
    EXPECT_EQ(got.thisCollider, c.thisCollider);
    EXPECT_EQ(got.otherCollider, c.otherCollider);
    EXPECT_FLOAT_EQ(got.separation, -0.02f);
    EXPECT_EQ(taker.hits[1].otherCollider, nullptr);
    EXPECT_EQ(MessageArg(5).payload<ContactPoint>(), nullptr);
    EXPECT_EQ(MessageArg(c).payload<Vec3>(), nullptr) << "a payload reads back only as its type";
}

}  // namespace
}  // namespace wattle::test
