/*
 * Collects findings in the order they are added, dropping exact repeats, so the number of findings
 * counts distinct faults.
 */
#include "game/content/ContentReport.h"

namespace wattle {

void ContentReport::add(std::string file, std::string object, std::string problem) {
    for (const ContentFinding& f : findings_)
        if (f.file == file && f.object == object && f.problem == problem)
            return;  // a template seen from two scenes says its fault once
    findings_.push_back({std::move(file), std::move(object), std::move(problem)});
}

void ContentReport::print(std::ostream& out) const {
    for (const ContentFinding& f : findings_) {
        out << f.file;
        // Without an object the line is just "file: problem", as for a fault of a whole file.
        if (!f.object.empty())
            out << ": " << f.object;
        out << ": " << f.problem << '\n';
    }
}

}  // namespace wattle
