#pragma once
// Engine services install themselves into a program's world through this list, so the program
// needs no list of its own. Tests add only the services they need.
namespace wattle {

class World;

struct ServiceContext {
    bool headless = true;
};

using ServiceInstaller = void (*)(World&, const ServiceContext&);

// Lower orders install first: input 10, physics 20, navigation 30, animation 40, audio 50,
// interface 60, rendering 90.
bool registerServiceInstaller(int order, const char* name, ServiceInstaller installer);
void installServices(World& world, const ServiceContext& context);

}  // namespace wattle
