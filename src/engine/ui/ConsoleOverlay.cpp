#include "engine/ui/ConsoleOverlay.h"

#include <algorithm>

#include "engine/ui/Fonts.h"

namespace wattle {

namespace {
constexpr Color kPanel{0.05f, 0.05f, 0.08f, 0.85f};
constexpr Color kText{0.9f, 0.9f, 0.9f, 1};
constexpr Color kPrompt{1.0f, 0.55f, 0.1f, 1};

bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the longest start of `text` (whole characters) that fits `width`.
std::size_t fittingBytes(Fonts& fonts, std::string_view text, float width, float size) {
    std::size_t lo = 0, hi = text.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        while (mid < text.size() && continuation(text[mid])) ++mid;
        if (mid > hi)
            mid = hi;
        if (fonts.measure(text.substr(0, mid), size, false) <= width) {
            lo = mid;
        } else {
            std::size_t back = mid - 1;
            while (back > lo && continuation(text[back])) --back;
            hi = back;
        }
    }
    return lo;
}
}  // namespace

// All or nothing, counted in bytes: with 998 held, a 3-byte character is refused rather than cut.
void ConsoleOverlay::type(const std::string& text) {
    if (line_.size() + text.size() <= kMaxLine)
        line_ += text;
}

void ConsoleOverlay::setLine(const std::string& text) {
    std::size_t n = std::min(text.size(), kMaxLine);
    while (n > 0 && n < text.size() && continuation(text[n])) --n;
    line_ = text.substr(0, n);
}

void ConsoleOverlay::backspace() {
    if (line_.empty())
        return;
    // Whole UTF-8 characters: drop continuation bytes with their lead byte.
    std::size_t i = line_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(line_[i]) & 0xC0) == 0x80) --i;
    line_.erase(i);
}

void ConsoleOverlay::submit(const std::function<std::string(const std::string&)>& run) {
    // Taken and cleared before the run, so the callback already sees an empty line.
    std::string command = line_;
    line_.clear();
    if (command.empty())
        return;
    // Only an immediate repeat is left out; a command used earlier is stored again.
    if (history_.empty() || history_.back() != command)
        history_.push_back(command);
    if (history_.size() > kMaxHistory)
        history_.erase(history_.begin());
    browse_ = history_.size();
    note("> " + command);
    std::string answer = run(command);
    // One note a line: an answer may hold several.
    for (std::size_t from = 0; from < answer.size();) {
        std::size_t end = answer.find('\n', from);
        if (end == std::string::npos)
            end = answer.size();
        note(answer.substr(from, end - from));
        // Steps over the newline, so one at the very end adds no blank note, while an empty line
        // inside the answer is kept.
        from = end + 1;
    }
}

void ConsoleOverlay::historyUp() {
    if (history_.empty())
        return;
    if (browse_ > history_.size())
        browse_ = history_.size();
    if (browse_ > 0)
        --browse_;
    line_ = history_[browse_];
}

// Stepping past the newest entry ends browsing and empties the line.
void ConsoleOverlay::historyDown() {
    if (browse_ + 1 < history_.size()) {
        line_ = history_[++browse_];
    } else {
        browse_ = history_.size();
        line_.clear();
    }
}

void ConsoleOverlay::note(const std::string& text) {
    notes_.push_back(text.size() > kMaxLine ? text.substr(0, kMaxLine) : text);
    while (notes_.size() > kMaxNotes) notes_.pop_front();
}

float ConsoleOverlay::textSize(int height) {
    return std::max(14.0f, static_cast<float>(height) / 40.0f);
}

std::vector<std::string> ConsoleOverlay::wrap(Fonts& fonts, const std::string& text, float width,
                                              float pixelSize) {
    std::vector<std::string> rows;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t n = fittingBytes(fonts, rest, width, pixelSize);
        if (n >= rest.size()) {
            rows.emplace_back(rest);
            break;
        }
        if (n == 0) {  // not even one character fits: one a row
            n = 1;
            while (n < rest.size() && continuation(rest[n])) ++n;
        } else if (std::size_t space = rest.substr(0, n + 1).rfind(' ');
                   space != std::string_view::npos && space > 0) {
            n = space;
        }
        rows.emplace_back(rest.substr(0, n));
        rest.remove_prefix(n);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    return rows;
}

void ConsoleOverlay::draw(DrawList& out, Fonts& fonts, int width, int height,
                          const std::vector<std::string>& logTail) const {
    if (!open_)
        return;
    float h = height * 0.5f;
    float size = textSize(height);
    float lineH = size * 1.3f;
    float textWidth = static_cast<float>(width) - size;  // half a size of margin each side
    DrawCommand panel;
    panel.rect = {0, 0, static_cast<float>(width), h};
    panel.color = kPanel;
    panel.source = "console";
    out.push_back(panel);

    // Newest at the bottom: the log's tail, then the answers, then the input line; each line in
    // as many rows as it takes, as many rows as the panel holds.
    std::vector<std::string> lines(logTail.begin(), logTail.end());
    lines.insert(lines.end(), notes_.begin(), notes_.end());
    auto fits = static_cast<std::size_t>(std::max(1.0f, (h - 2 * lineH) / lineH));
    std::vector<std::string> rows;
    for (std::size_t i = lines.size(); i-- > 0 && rows.size() < fits;) {
        std::vector<std::string> wrapped = wrap(fonts, lines[i], textWidth, size);
        for (std::size_t r = wrapped.size(); r-- > 0 && rows.size() < fits;)
            rows.push_back(std::move(wrapped[r]));
    }
    float y = h - 2 * lineH;
    for (const std::string& row : rows) {  // newest first, upwards
        DrawCommand t;
        t.kind = DrawCommand::Kind::Text;
        t.rect = {size * 0.5f, y, textWidth, lineH};
        t.text = row;
        t.pixelSize = size;
        t.color = kText;
        t.source = "console";
        out.push_back(t);
        y -= lineH;
    }
    // The input line's end, where the typing is.
    std::string shown = "> " + line_ + "_";
    auto wide = [&](std::size_t from) {
        return fonts.measure(std::string_view(shown).substr(from), size, false) >
               textWidth;
    };
    std::size_t cut = 0;
    if (wide(0)) {  // the fewest characters dropped from the front that make it fit
        std::size_t lo = 0, hi = shown.size() - 1;
        while (lo + 1 < hi) {
            std::size_t mid = (lo + hi) / 2;
            (wide(mid) ? lo : hi) = mid;
        }
        cut = hi;
        while (cut < shown.size() && continuation(shown[cut])) ++cut;
    }
    DrawCommand input;
    input.kind = DrawCommand::Kind::Text;
    input.rect = {size * 0.5f, h - lineH * 1.2f, textWidth, lineH};
    input.text = shown.substr(cut);
    input.pixelSize = size;
    input.color = kPrompt;
    input.source = "console input";
    out.push_back(input);
}

}  // namespace wattle
