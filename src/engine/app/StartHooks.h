#pragma once
// Code that runs once a program's world has its services and before its first scene loads, so
// any scene can be entered directly (the game stores its input handle here, for instance).
namespace wattle {

class World;

using StartHook = void (*)(World&);

// Registered from a static initialiser; hooks run in the order they registered.
bool registerStartHook(const char* name, StartHook hook);
void runStartHooks(World& world);

}  // namespace wattle
