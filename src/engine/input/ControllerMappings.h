#pragma once
// gamecontrollerdb.txt beside the preferences: SDL's controller mappings, one a line
// ("GUID,name,a:b0,b:b1,...,platform:Linux,"). The file is read once into a table by GUID, and a
// controller's line is handed to SDL only when that controller is plugged in: SDL's own loader
// looks every line up against all those before it, so a large file took minutes.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wattle {

// The real database is about half a megabyte.
constexpr std::size_t kMaxControllerMappingBytes = std::size_t{2} << 20;

class ControllerMappings {
public:
    // Reads the file at `path`; nothing there is no problem. Returns why it was not read (too
    // large, no regular file), else empty.
    std::string load(const std::string& path);
    // Keeps each line of `text` for `platform` (or of no platform), the last one of a GUID winning;
    // comments, blank lines and lines without a GUID are passed over.
    void parse(std::string_view text, std::string_view platform);
    // The mapping line of the controller with this GUID (32 hex digits), or null.
    const std::string* find(const std::string& guid) const;
    std::size_t size() const { return byGuid_.size(); }

private:
    std::unordered_map<std::string, std::string> byGuid_;
};

}  // namespace wattle
