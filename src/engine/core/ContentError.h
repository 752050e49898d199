#pragma once
#include <stdexcept>
#include <string>

namespace wattle {

// Bad authored data: names the file, the object and the field, so a level author can fix it.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string object, std::string field, std::string message);
    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return object_; }
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_, object_, field_, reason_;
};

}  // namespace wattle
