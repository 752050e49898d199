#pragma once
// Lets the page's script read the running game (a browser page only; elsewhere nothing):
// `Module.wattleDump()` returns the state dump as JSON text. Null: no game to read.
namespace wattle {

class World;

void exposeWorldToPage(World* world);

}  // namespace wattle
