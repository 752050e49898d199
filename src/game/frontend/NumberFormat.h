#pragma once
// The few text formats the menus use: "{0}" filled with a value, and "{0:n0}" filled with a
// whole number in the locale's digit grouping.
#include <locale>
#include <string>

namespace wattle {

// A whole number with the locale's thousands separator and grouping ("12,345" in English).
std::string groupDigits(long long value, const std::locale& locale);
// The user's locale for numbers; English grouping when the user's locale groups nothing (the
// "C" locale of a bare system), so a best score always reads the same way.
const std::locale& numberLocale();
// Every "{0:n0}" filled with the grouped number, every "{0}" with the plain one.
std::string fillFormat(const std::string& format, long long value,
                       const std::locale& locale = numberLocale());

}  // namespace wattle
