#pragma once
// Faults of the scene loader already known and being mended, so a bounded run goes past them
// instead of stopping at the first: numbers beyond the range of a double (1e400), which the JSON
// reader refuses with an exception of its own instead of a ContentError, and objects nested
// thousands deep (the builder recurses once per level and runs out of stack). Their inputs are kept
// under fuzz/regressions/ and named in fuzz/regressions/pending.txt; once a mend lands, drop its
// check here and its line there.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace wattle::fuzz {

inline bool knownValueFault(const nlohmann::json& j, int depth) {
    if (depth > 500)
        return true;
    if (j.is_structured())
        for (const auto& e : j)
            if (knownValueFault(e, depth + 1))
                return true;
    return false;
}

// WATTLE_FUZZ_ALL_FAULTS=1 in the environment turns the list off, to see whether they still fail.
inline bool knownSceneFault(std::string_view text) {
    static const bool all = std::getenv("WATTLE_FUZZ_ALL_FAULTS") != nullptr;
    if (all)
        return false;
    try {
        return knownValueFault(nlohmann::json::parse(text), 0);
    } catch (const nlohmann::json::out_of_range&) {
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;  // damaged JSON: the loader's own error, not a known fault
    }
}

}  // namespace wattle::fuzz
