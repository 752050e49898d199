/*
 * Splits tagged text into runs of uniform style in a single pass. Text gathers in a pending
 * buffer, and a stack of styles follows the nesting, its top being the current style. Each
 * accepted tag flushes the buffer before it changes the stack; anything not accepted as a tag
 * stays in the text as written.
 */
#include "engine/ui/Markup.h"

#include <cstdlib>

namespace wattle {

namespace {

struct Style {
    Color color;
    float size;
    bool bold;
    bool italic;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes # with six or eight hex digits and leaves the output alone on failure. Without alpha
// digits alpha is 1, not the surrounding style's: #FF8000 gives 1, 128 / 255 = 0.502, 0 and 1.
bool parseColour(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9))
        return false;
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        int hi = hexDigit(v[i + 1]), lo = i + 2 < v.size() ? hexDigit(v[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

bool parseSize(std::string_view v, float& out) {
    // strtod needs a terminated string, which a view doesn't promise.
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole value must be a number, so 12px is refused. Writing the test as !(d > 0) also
    // rejects NaN.
    if (s.empty() || end != s.c_str() + s.size() || !(d > 0) || d > 1000)
        return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

std::vector<TextRun> parseMarkup(std::string_view text, Color color, float size, bool bold) {
    std::vector<TextRun> runs;
    // The base style is never popped: the stack holds one more entry than the list of open tags,
    // so its top always exists.
    std::vector<Style> stack{{color, size, bold, false}};
    std::vector<char> open;  // which tag each pushed style belongs to: b, i, c, s
    std::string pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        const Style& s = stack.back();
        runs.push_back({pending, s.color, s.size, s.bold, s.italic});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // Starts from the current style, so nested tags add to each other.
                Style next = stack.back();
                char kind = 0;
                bool ok = true;
                if (tag == "b") {
                    next.bold = true, kind = 'b';
                } else if (tag == "i") {
                    next.italic = true, kind = 'i';
                } else if (tag.rfind("color=", 0) == 0) {
                    ok = parseColour(tag.substr(6), next.color), kind = 'c';
                } else if (tag.rfind("size=", 0) == 0) {
                    ok = parseSize(tag.substr(5), next.size), kind = 's';
                } else if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
                    char want = tag == "/b" ? 'b' : tag == "/i" ? 'i' : tag == "/color" ? 'c' : 's';
                    // Only the innermost open tag can be closed. In <b><i>x</b> the closing tag
                    // doesn't match the open i, so the result is one bold italic run reading
                    // x</b>.
                    if (!open.empty() && open.back() == want) {
                        flush();
                        open.pop_back();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                    ok = false;
                } else {
                    ok = false;
                }
                if (ok && kind) {
                    // Must come before the push, because flushing reads the top style and the
                    // pending text belongs to the old one.
                    flush();
                    stack.push_back(next);
                    open.push_back(kind);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A rejected tag gives up only its first character here, and scanning resumes right after
        // it: <<b>x yields a plain < and then a bold x.
        pending += text[i++];
    }
    flush();
    return runs;
}

}  // namespace wattle
