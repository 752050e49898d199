#include "engine/core/TextFile.h"

#include <vector>

#include "engine/core/ContentError.h"

namespace wattle {

using nlohmann::json;

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead r = readRegularFile(path, maxBytes);
    if (!r.ok())
        return std::nullopt;
    // A member of a local is not moved implicitly on return, so without std::move the whole text
    // would be copied.
    return std::move(r.text);
}

namespace {

// Builds the document as nlohmann's own DOM builder does, while keeping track of where it is:
// the depth, and for each open JSON object its last key, its "name" and its "type" (so an error
// can say "Player/Gun", "Gun.Damage").
class TrackingSax {
public:
    TrackingSax(json& root, int maxDepth, std::size_t maxValues)
        : dom_(root), maxDepth_(maxDepth), maxValues_(maxValues) {}

    bool null() { return counted() && dom_.null(); }
    bool boolean(bool v) { return counted() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return counted() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return counted() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return counted() && dom_.number_float(v, s);
    }
    bool string(json::string_t& v) {
        if (!counted())
            return false;
        if (!frames_.empty() && frames_.back().object) {
            Frame& f = frames_.back();
            if (f.key == "name")
                f.name = v;
            else if (f.key == "type")
                f.type = v;
        }
        return dom_.string(v);
    }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return counted() && open(true) && dom_.start_object(n); }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return counted() && open(false) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool key(json::string_t& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error_ = e.what();
        overflow_ = e.id == 406;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool tooMany() const { return tooMany_; }
    bool overflow() const { return overflow_; }
    const std::string& error() const { return error_; }
    // The object path by names, and the field under which the parser stopped.
    std::string objectPath() const {
        std::string path;
        for (const Frame& f : frames_)
            if (f.object && !f.name.empty())
                path += (path.empty() ? "" : "/") + f.name;
        return path;
    }
    std::string field() const {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
            if (it->object && !it->key.empty())
                return it->type.empty() ? it->key : it->type + "." + it->key;
        return {};
    }

private:
    struct Frame {
        bool object;
        std::string key, name, type;
    };
    // Each value counts before it is built, so a file of millions of tiny values stops at the
    // budget instead of filling memory first.
    bool counted() {
        if (++values_ <= maxValues_)
            return true;
        tooMany_ = true;
        return false;
    }
    bool open(bool object) {
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        frames_.push_back({object, {}, {}, {}});
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int maxDepth_;
    std::size_t maxValues_;
    std::size_t values_ = 0;
    std::vector<Frame> frames_;
    bool tooDeep_ = false;
    bool tooMany_ = false;
    bool overflow_ = false;
    std::string error_;
};

}  // namespace

json parseContentJson(const std::string& file, const std::string& text, int maxDepth,
                      std::size_t maxValues) {
    json doc;
    TrackingSax sax(doc, maxDepth, maxValues);
    if (json::sax_parse(text, &sax))
        return doc;
    if (sax.tooMany())
        throw ContentError(file, sax.objectPath(), sax.field(),
                           "holds more than " + std::to_string(maxValues) +
                               " values (numbers, texts, flags, objects and lists); not read");
    if (sax.tooDeep())
        throw ContentError(file, sax.objectPath(), sax.field(),
                           "nested deeper than " + std::to_string(maxDepth) + " levels");
    std::string what = sax.error();
    if (sax.overflow()) {
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
        auto at = what.find("number overflow");
        throw ContentError(file, sax.objectPath(), sax.field(),
                           "a " + (at == std::string::npos ? what : what.substr(at)) +
                               ": beyond the range of a real");
    }
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    auto at = what.find("parse error");
    throw ContentError(file, "", "",
                       "malformed JSON: " + (at == std::string::npos ? what : what.substr(at)));
}

std::optional<json> parseBoundedJson(std::string_view text, std::size_t maxValues, bool& tooMany) {
    json doc;
    TrackingSax sax(doc, kMaxJsonDepth, maxValues);
    bool ok = json::sax_parse(text.data(), text.data() + text.size(), &sax);
    tooMany = sax.tooMany();
    if (!ok)
        return std::nullopt;
    return doc;
}

std::string briefText(const std::string& text) {
    // The limit excludes the dots: 60 bytes pass unchanged, while 61 become 63.
    constexpr std::size_t kMax = 60;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

}  // namespace wattle
