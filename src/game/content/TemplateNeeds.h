#pragma once
// The templates the game copies: each must carry what the game copies it for (a turkey its
// behaviour, path agent, body and clips; a kit its pickup; a gun its firing), and the spit point
// and muzzles must not point into the ground.
namespace wattle {

struct ContentSet;
class ContentReport;

void checkTemplateNeeds(const ContentSet& set, ContentReport& report);

}  // namespace wattle
