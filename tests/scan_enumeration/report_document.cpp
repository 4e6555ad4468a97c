/*
 * Follows fixed member paths through a parsed report; both evidence functions share one lookup
 * chain.
 */
#include "report_document.hpp"

#include "harness/check.hpp"

namespace scan_enumeration {

namespace {

const json::Value& evidence(const json::Value& document) {
    return document["requirements"][0]["stages"]["impl"]["evidence"];
}

}  // namespace

std::vector<std::string> finding_paths(const json::Value& document) {
    const auto findings =
        harness::must_be_present(document["findings"].as_list(), "findings array");
    std::vector<std::string> paths;
    for (const json::Value& finding : findings) {
        // A "path" that is not text gives an empty optional and is skipped. Kept texts are copied
        // into strings, so the result does not depend on the document's lifetime.
        if (auto path = finding["path"].as_text()) {
            paths.emplace_back(*path);
        }
    }
    return paths;
}

std::optional<std::span<const json::Value>> evidence_list(const json::Value& document) {
    // The span owns nothing, so the document must outlive it.
    return evidence(document).as_list();
}

const json::Value& first_evidence_path(const json::Value& document) {
    return evidence(document)[0]["path"];
}

}  // namespace scan_enumeration
