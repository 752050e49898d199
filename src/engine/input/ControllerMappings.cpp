#include "engine/input/ControllerMappings.h"

#include <SDL.h>

#include <cctype>

#include "platform/files/Files.h"

namespace wattle {

std::string ControllerMappings::load(const std::string& path) {
    byGuid_.clear();
    FileRead read = readRegularFile(path, kMaxControllerMappingBytes);
    if (read.status == FileRead::Status::Missing)
        return {};
    if (!read.ok())
        return read.why;
    parse(read.text, SDL_GetPlatform());
    return {};
}

void ControllerMappings::parse(std::string_view text, std::string_view platform) {
    constexpr std::string_view kPlatform = "platform:";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t comma = line.find(',');
        if (comma != 32)
            continue;  // a comment, a blank line, or no GUID
        std::string_view guid = line.substr(0, 32);
        bool hex = true;
        for (char c : guid) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex)
            continue;
        if (std::size_t at = line.find(kPlatform); at != std::string_view::npos) {
            std::string_view rest = line.substr(at + kPlatform.size());
            if (rest.substr(0, rest.find(',')) != platform)
                continue;
        }
        std::string key(guid);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        byGuid_[std::move(key)] = std::string(line);
    }
}

const std::string* ControllerMappings::find(const std::string& guid) const {
    std::string key = guid;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = byGuid_.find(key);
    return it == byGuid_.end() ? nullptr : &it->second;
}

}  // namespace wattle
