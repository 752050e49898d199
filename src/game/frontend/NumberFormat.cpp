/*
 * Turns whole numbers into menu text. fillFormat replaces the placeholders in a format and takes
 * the grouped form from groupDigits, which follows a locale's separator and group sizes;
 * numberLocale chooses the default locale once and keeps it.
 */
#include "game/frontend/NumberFormat.h"

#include <climits>
#include <stdexcept>

namespace wattle {

namespace {
// Digit grouping as a ',' every three digits.
struct EnglishGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // A byte of value three, not the character '3': numpunct gives group sizes as numbers, counted
    // from the right, and the last one repeats.
    std::string do_grouping() const override { return "\3"; }
};

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern
    // cannot loop forever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
}  // namespace

std::string groupDigits(long long value, const std::locale& locale) {
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    std::string grouping = punct.grouping();
    char sep = punct.thousands_sep();
    // Digits of the magnitude; unsigned so the smallest value has one too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    std::size_t group = 0;
    int inGroup = 0;
    // Builds the text from the last digit forwards. A separator goes in only when another digit
    // follows a full group, so 123 gets none and 1234567 in threes becomes 1,234,567.
    for (std::size_t i = digits.size(); i-- > 0;) {
        int size =
            group < grouping.size() ? grouping[group] : (grouping.empty() ? 0 : grouping.back());
        // By numpunct's rules a size of CHAR_MAX, or of zero or less, means that no further
        // grouping takes place.
        if (size > 0 && size != CHAR_MAX && inGroup == size) {
            out.insert(out.begin(), sep);
            inGroup = 0;
            // The last size stays in force: sizes 3 then 2 turn 1234567 into 12,34,567.
            if (group + 1 < grouping.size())
                ++group;
        }
        out.insert(out.begin(), digits[i]);
        ++inGroup;
    }
    return value < 0 ? "-" + out : out;
}

const std::locale& numberLocale() {
    static const std::locale locale = [] {
        std::locale user;
        try {
            user = std::locale("");
        } catch (const std::runtime_error&) {
            user = std::locale::classic();  // an unknown locale in the environment
        }
        // The locale takes ownership of the new facet and deletes it when no locale uses it any
        // more.
        if (std::use_facet<std::numpunct<char>>(user).grouping().empty())
            return std::locale(std::locale::classic(), new EnglishGrouping);
        return user;
    }();
    return locale;
}

std::string fillFormat(const std::string& format, long long value, const std::locale& locale) {
    std::string out = format;
    replaceAll(out, "{0:n0}", groupDigits(value, locale));
    replaceAll(out, "{0}", std::to_string(value));
    return out;
}

}  // namespace wattle
