#pragma once
// The state of a running game as one JSON object, for the console's `dump`, for tests and for
// checking that a demo replays to the same end.
//
//   scene, frame, time (scaled seconds), timeScale,
//   then, under the names the game registers (GameWords.h): every field of the global record
//   by name, every other class static as "Class.Field",
//   tags     for each tag the game registers, the number of shown objects carrying it,
//   player   the player's body (by the game's player tag): position, yaw and pitch in degrees
//            (or null),
//   and every section the game registers, in the order registered.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wattle {

class World;
class SceneObject;

using DumpSection = std::function<nlohmann::ordered_json(World&)>;
// Adds (or replaces) a section of the dump, written after the built-in ones.
bool registerDumpSection(const std::string& name, DumpSection section);
// The tags counted in the dump's `tags` section, in this order.
bool registerGameTags(const std::vector<std::string>& tags);

nlohmann::ordered_json dumpState(World& world);
// A short fingerprint of the dump (64-bit FNV-1a of its compact text, in hex).
std::string stateFingerprint(World& world);

// The player's body: the first shown object with the game's player tag.
SceneObject* findPlayer(World& world);
// The object below the body that carries a component of the game's camera class (the pitch
// lives there); null when there is none.
SceneObject* findPlayerCamera(const SceneObject& player);
// Degrees in (-180, 180]: yaw about y of the body, pitch about x of the camera (the body's own
// when it has no camera); positive pitch looks down.
float playerYaw(const SceneObject& player);
float playerPitch(const SceneObject& player);

}  // namespace wattle
