#pragma once
// Each of the fixed layouts built as the game builds it (its level scene loaded, the level
// started, the navigation mesh baked): every marker on the mesh and reachable from the player
// start, turkeys far enough from the start that a level begins calm, and the level within the
// renderer's budget.
namespace wattle {

struct ContentSet;
class ContentReport;

void checkLayoutsInPlay(const ContentSet& set, ContentReport& report);

}  // namespace wattle
