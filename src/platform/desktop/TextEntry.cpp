#include "platform/TextEntry.h"

namespace wattle {

// A desktop types with its keyboard: SDL's text input events reach the console.
void platformShowTextEntry(bool, float, const std::string&) {}

}  // namespace wattle
