#pragma once
// Stand-ins for the weapons' receivers: a turkey that writes down "Damage" and "Grenade", a fader
// that counts its flashes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Contact.h"
#include "engine/core/TypeRegistry.h"

namespace wattle::test {

class HitProbe : public Component {
public:
    std::vector<ContactPoint> damage;
    std::vector<int> grenade;
    void Damage(const ContactPoint& c) { damage.push_back(c); }
    void Grenade(int amount) { grenade.push_back(amount); }
    static void describe(TypeBuilder<HitProbe>& t);
};

class FlashProbe : public Component {
public:
    int red = 0, green = 0;
    void FlashScreenRed() { ++red; }
    void FlashScreenGreen() { ++green; }
    static void describe(TypeBuilder<FlashProbe>& t);
};

}  // namespace wattle::test
