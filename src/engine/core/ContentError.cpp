/*
 * Joins the parts of a content error into one message and keeps each part for separate reading.
 */
#include "engine/core/ContentError.h"

namespace wattle {

static std::string describe(const std::string& file, const std::string& object,
                            const std::string& field, const std::string& message) {
    std::string s = file;
    // Empty parts drop out: a.json, no object, field size and message "bad" give: a.json, field
    // "size": bad.
    if (!object.empty())
        s += ": object \"" + object + "\"";
    if (!field.empty())
        s += ", field \"" + field + "\"";
    return s + ": " + message;
}

// The base is built before the members, so describe reads the strings before they are moved from.
ContentError::ContentError(std::string file, std::string object, std::string field,
                           std::string message)
    : std::runtime_error(describe(file, object, field, message)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      reason_(std::move(message)) {}

}  // namespace wattle
