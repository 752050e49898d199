/*
 * Edits one input line, keeps bounded lists of commands and notes, and turns them into draw
 * commands. Submitting empties the line, stores and echoes the command, runs it through the
 * caller's function and notes the answer line by line. Submitting and history stepping share one
 * browse index, which equals the history's size when no entry is shown.
 */
#include "engine/ui/ConsoleOverlay.h"

#include <algorithm>

namespace wattle {

namespace {
constexpr Color kPanel{0.05f, 0.05f, 0.08f, 0.85f};
constexpr Color kText{0.9f, 0.9f, 0.9f, 1};
constexpr Color kPrompt{1.0f, 0.55f, 0.1f, 1};
}  // namespace

// All or nothing, counted in bytes: with 998 held, a 3-byte character is refused rather than cut.
void ConsoleOverlay::type(const std::string& text) {
    if (line_.size() + text.size() <= kMaxLine)
        line_ += text;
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

void ConsoleOverlay::draw(DrawList& out, int width, int height,
                          const std::vector<std::string>& logTail) const {
    if (!open_)
        return;
    float h = height * 0.5f;
    float size = std::max(14.0f, height / 40.0f);
    float lineH = size * 1.3f;
    DrawCommand panel;
    panel.rect = {0, 0, static_cast<float>(width), h};
    panel.color = kPanel;
    panel.source = "console";
    out.push_back(panel);

    // Newest at the bottom: the log's tail, then the answers, then the input line.
    std::vector<std::string> lines(logTail.begin(), logTail.end());
    lines.insert(lines.end(), notes_.begin(), notes_.end());
    // Two line heights stay free for the input: at height 720, h is 360 and lineH 23.4, so 313.2 /
    // 23.4 gives 13 lines. A tiny screen still gets one.
    auto fits = static_cast<std::size_t>(std::max(1.0f, (h - 2 * lineH) / lineH));
    std::size_t from = lines.size() > fits ? lines.size() - fits : 0;
    float y = h - 2 * lineH;
    // Runs upward from the newest line, comparing before the decrement so the unsigned index can't
    // wrap inside the body.
    for (std::size_t i = lines.size(); i-- > from;) {
        DrawCommand t;
        t.kind = DrawCommand::Kind::Text;
        t.rect = {size * 0.5f, y, static_cast<float>(width), lineH};
        t.text = lines[i];
        t.pixelSize = size;
        t.color = kText;
        t.source = "console";
        out.push_back(t);
        y -= lineH;
    }
    DrawCommand input;
    input.kind = DrawCommand::Kind::Text;
    input.rect = {size * 0.5f, h - lineH * 1.2f, static_cast<float>(width), lineH};
    input.text = "> " + line_ + "_";
    input.pixelSize = size;
    input.color = kPrompt;
    input.source = "console input";
    out.push_back(input);
}

}  // namespace wattle
