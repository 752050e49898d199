#pragma once
// What an operation that can fail returns: its value, or the message that says what went wrong
// (for content: the file, the object and the field, as ContentError words them). The caller
// decides what the message becomes: a log line the player or author reads, an exit status, a
// line on the console. `Result<>` carries no value, only success or the message.
//
//     Result<Mesh> buildMesh() { ...; if (bad) return fail("triangles is empty"); return mesh; }
//     if (Result<Mesh> mesh = buildMesh(); !mesh) Log::warning(where + mesh.error());
#include <optional>
#include <string>
#include <utility>

namespace wattle {

// A failure on its way into a Result of any type (see fail()).
struct Failure {
    std::string message;
};

// The failure of an operation, worded for the one who reads it.
inline Failure fail(std::string message) {
    return {std::move(message)};
}

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace wattle
