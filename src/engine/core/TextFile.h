#pragma once
// Reading a whole file into memory, and JSON content read with a nesting limit.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/Files.h"

namespace wattle {

// The file's bytes; nothing when it is not a regular file of at most `maxBytes` bytes or cannot
// be read (readRegularFile says why).
std::optional<std::string> readWholeFile(const std::string& path,
                                         std::size_t maxBytes = kMaxContentFileBytes);

// Scene and template files nest objects in "children"; past this many levels of JSON a file is
// refused before anything recursive (the builder, copies) could run out of stack.
constexpr int kMaxJsonDepth = 256;

// What one content file may hold, counted as the parser meets it: every number, text, flag,
// object and list is one value. A parsed value costs some tens of bytes whatever the text (an
// empty object: two bytes of text, about 80 of memory), so this, not the file's size, bounds
// what parsing a file can take (bench_limits measures it); the game's largest level holds about
// 6,000.
constexpr std::size_t kMaxJsonValuesPerFile = 2000000;

// Parses authored JSON. Throws ContentError naming the file, and for a number beyond range the
// object (by its "name"s) and the field it stands under; for nesting past `maxDepth` or more
// than `maxValues` values, where.
nlohmann::json parseContentJson(const std::string& file, const std::string& text,
                                int maxDepth = kMaxJsonDepth,
                                std::size_t maxValues = kMaxJsonValuesPerFile);

// Parses JSON of at most `maxValues` values (and kMaxJsonDepth levels); nothing when it is no
// JSON or holds more (`tooMany` then says so), stopping there, before building the rest.
std::optional<nlohmann::json> parseBoundedJson(std::string_view text, std::size_t maxValues,
                                               bool& tooMany);

// A key, name or value from a file as one log line shows it: at most 60 characters, so a huge
// one keeps the line short.
std::string briefText(const std::string& text);

}  // namespace wattle
