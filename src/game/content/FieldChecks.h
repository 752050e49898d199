#pragma once
// Field by field over every loaded object: names that must lead somewhere (animation clips,
// primitive shapes and materials, scene names) and values inside their field's range.
namespace wattle {

struct ContentSet;
class ContentReport;

void checkFieldValues(const ContentSet& set, ContentReport& report);

}  // namespace wattle
