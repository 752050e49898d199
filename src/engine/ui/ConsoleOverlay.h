#pragma once
// The drop-down console of the windowed game: a line to type any console command into, a history
// to step through, and the tail of the log above it. It only keeps state and draws itself into
// a draw list; the app feeds it keys and text and runs what it submits.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"

namespace wattle {

class Fonts;

class ConsoleOverlay {
public:
    bool open() const { return open_; }
    void toggle() { open_ = !open_; }
    void setOpen(bool on) { open_ = on; }

    // Typed text (UTF-8) at the end of the line.
    void type(const std::string& text);
    // The whole line at once (a phone's text field), cut at kMaxLine on a character's edge.
    void setLine(const std::string& text);
    void backspace();
    // Runs the line through `run` (which answers with a line to show), keeps it in the history.
    void submit(const std::function<std::string(const std::string&)>& run);
    void historyUp();
    void historyDown();
    const std::string& line() const { return line_; }
    const std::vector<std::string>& history() const { return history_; }

    // Lines shown above the input: the answers to commands and the log's newest lines.
    void note(const std::string& text);

    // The panel over the top half of a width x height screen. Lines too wide for it are wrapped
    // (at a space where there is one); the input line shows its end.
    void draw(DrawList& out, Fonts& fonts, int width, int height,
              const std::vector<std::string>& logTail) const;
    // The text's height in pixels on a screen `height` pixels high.
    static float textSize(int height);
    // `text` in rows at most `width` pixels wide at `pixelSize` (the fonts measure; unloaded,
    // one row).
    static std::vector<std::string> wrap(Fonts& fonts, const std::string& text, float width,
                                         float pixelSize);

    static constexpr std::size_t kMaxLine = 1000;    // characters kept of a typed line
    static constexpr std::size_t kMaxHistory = 100;  // lines
    static constexpr std::size_t kMaxNotes = 200;    // lines

private:
    bool open_ = false;
    std::string line_;
    std::vector<std::string> history_;
    std::size_t browse_ = 0;  // history_.size() when not browsing
    std::deque<std::string> notes_;
};

}  // namespace wattle
