#pragma once
// A line typed on a phone: a touch screen has no keyboard until a text field has the focus, so
// where the platform has one of its own (a browser's page) the console shows it while it is open
// and takes what is typed there. Elsewhere nothing is shown and keys arrive as ever.
#include <functional>
#include <string>

namespace wattle {

// Shows (or hides) the platform's text field over the console's input line, its text
// `pixelSize` drawable pixels high, with `line` in it.
void platformShowTextEntry(bool show, float pixelSize, const std::string& line);

// Enter in the field reaches the game as the Return key, in the next frame's events.
struct TextEntryHandlers {
    std::function<void(const std::string&)> edited;  // the field's whole text, as it changes
};
// Who takes what the field gets (the interface's console); empty handlers: nobody.
void setTextEntryHandlers(TextEntryHandlers handlers);
const TextEntryHandlers& textEntryHandlers();

}  // namespace wattle
