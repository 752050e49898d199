#pragma once
// Named messages: a name interned once, an optional argument.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Contact.h"

namespace wattle {

class MessageId {
public:
    MessageId() = default;
    explicit MessageId(std::string_view name);  // interns the name
    std::uint32_t value() const { return id_; }
    const std::string& name() const;
    bool operator==(const MessageId&) const = default;

private:
    std::uint32_t id_ = 0;
};

struct MessageArg {
    enum class Kind { None, Integer, Real, Contact };
    Kind kind = Kind::None;
    int integer = 0;
    float real = 0;
    ContactPoint contact;

    MessageArg() = default;
    MessageArg(int v) : kind(Kind::Integer), integer(v), real(static_cast<float>(v)) {}  // NOLINT
    MessageArg(float v) : kind(Kind::Real), integer(static_cast<int>(v)), real(v) {}     // NOLINT
    MessageArg(const ContactPoint& c) : kind(Kind::Contact), contact(c) {}               // NOLINT
};

}  // namespace wattle
