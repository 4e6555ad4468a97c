#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

namespace ferrule {

// Finding kinds, as they appear in reports.
namespace finding_kind {
inline constexpr const char* kUndeclaredRequirement = "undeclared_requirement";
inline constexpr const char* kMalformedTag = "malformed_tag";
inline constexpr const char* kMissingEvidence = "missing_evidence";
inline constexpr const char* kUnreadable = "unreadable";
inline constexpr const char* kMissingRoot = "missing_root";
inline constexpr const char* kTooLarge = "too_large";
inline constexpr const char* kTooDeep = "too_deep";
}  // namespace finding_kind

// Something the user should fix. `path` is relative to the project root with "/" between names;
// `line` counts from 1, and 0 stands for the whole file.
struct Finding {
    std::string kind;
    std::string path;
    std::size_t line = 0;
    std::string message;

    friend auto operator<=>(const Finding& a, const Finding& b) {
        if (const auto c = std::tie(a.path, a.line) <=> std::tie(b.path, b.line); c != 0) {
            return c;
        }
        return std::tie(a.kind, a.message) <=> std::tie(b.kind, b.message);
    }
    friend bool operator==(const Finding&, const Finding&) = default;
};

struct Evidence {
    std::string path;
    std::size_t line = 0;

    friend auto operator<=>(const Evidence&, const Evidence&) = default;
};

struct StageReport {
    std::string name;
    bool required = false;
    std::vector<Evidence> evidence;  // sorted by path, then line; no duplicates
};

struct RequirementReport {
    std::string id;
    std::vector<StageReport> stages;  // required stages in manifest order, then others by name
};

struct Report {
    std::vector<RequirementReport> requirements;  // in manifest order
    std::vector<Finding> findings;                // sorted by path, then line
    std::size_t files_scanned = 0;
};

}  // namespace ferrule
