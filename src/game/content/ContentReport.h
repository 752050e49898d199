#pragma once
// What the content checker found: one line per fault, naming the file and the object, so a level
// author can go straight to it.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"  // objectPath: "Root/Child/..." of an object

namespace wattle {

struct ContentFinding {
    std::string file;    // relative to the assets folder: "scenes/Level1.json"
    std::string object;  // object path inside the file, or empty
    std::string problem;
};

class ContentReport {
public:
    void add(std::string file, std::string object, std::string problem);
    const std::vector<ContentFinding>& findings() const { return findings_; }
    bool clean() const { return findings_.empty(); }
    // "file: object: problem", one line each.
    void print(std::ostream& out) const;

private:
    std::vector<ContentFinding> findings_;
};

}  // namespace wattle
