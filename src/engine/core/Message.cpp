/*
 * Interns message names in one table that lasts as long as the program, so equal names get equal
 * ids and compare as integers.
 */
#include "engine/core/Message.h"

#include <deque>
#include <unordered_map>

namespace wattle {
namespace {
struct MessageNames {
    std::unordered_map<std::string, std::uint32_t> ids;
    // Growing a deque at its end leaves its elements in place, so references returned by name()
    // stay valid.
    std::deque<std::string> names{""};  // id 0 is no message
};
MessageNames& table() {
    static MessageNames t;
    return t;
}
}  // namespace

MessageId::MessageId(std::string_view name) {
    MessageNames& t = table();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = static_cast<std::uint32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id_);
}

const std::string& MessageId::name() const {
    return table().names[id_];
}

}  // namespace wattle
