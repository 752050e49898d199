#pragma once
// Named messages: a name interned once, an optional argument.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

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

// A message's argument: an integer, a real, or any other value (a payload) such as a contact
// record. The payload is shared, not copied, by every receiver of one send.
struct MessageArg {
    enum class Kind { None, Integer, Real, Payload };
    Kind kind = Kind::None;
    int integer = 0;
    float real = 0;

    MessageArg() = default;
    MessageArg(int v) : kind(Kind::Integer), integer(v), real(static_cast<float>(v)) {}  // NOLINT
    MessageArg(float v) : kind(Kind::Real), integer(static_cast<int>(v)), real(v) {}     // NOLINT
    template <class P>
    requires std::is_class_v<P>
    explicit MessageArg(const P& payload)
        : kind(Kind::Payload), payload_(std::make_shared<const P>(payload)), type_(&typeid(P)) {}

    // The payload if it is a P, else null.
    template <class P>
    const P* payload() const {
        return payload_ && *type_ == typeid(P) ? static_cast<const P*>(payload_.get()) : nullptr;
    }
    // The payload if it is a P, else a default P (what a handler taking one gets from a send
    // without it).
    template <class P>
    const P& payloadOr() const {
        static const P none{};
        const P* p = payload<P>();
        return p ? *p : none;
    }

private:
    std::shared_ptr<const void> payload_;
    const std::type_info* type_ = nullptr;
};

}  // namespace wattle
