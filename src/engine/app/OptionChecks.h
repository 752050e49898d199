#pragma once
// Checks of command-line values that the option library's own checks let through.
#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <string>

namespace wattle {

// NaN and infinity pass a range check (every comparison with NaN is false); refuse them.
inline CLI::Validator finiteNumber() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            try {
                std::size_t used = 0;
                double d = std::stod(value, &used);
                if (used == value.size() && std::isfinite(d))
                    return {};
            } catch (const std::exception&) {
            }
            return "Value " + value + " is not a finite number";
        },
        "FINITE");
}

// A preference path that is a folder is never opened, and so never moved aside as damaged.
inline CLI::Validator notAFolder() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            std::error_code ec;
            if (std::filesystem::is_directory(value, ec))
                return "Path " + value + " is a folder, not a file";
            return {};
        },
        "FILE");
}

}  // namespace wattle
