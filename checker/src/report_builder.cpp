/*
 * Collects evidence per requirement and stage and turns it into a sorted Report. The constructor
 * must see the manifest first, since add_file files each tag under a declared requirement or else
 * records a finding. finish then walks the requirements in manifest order, separates required
 * stages from the others and sorts the findings gathered on the way. It moves the collected data
 * out, so it is the last call on a builder.
 */
#include "report_builder.hpp"

#include <algorithm>

namespace ferrule {
namespace {

// std::unique drops only neighbouring repeats, so the order must be right first. The check saves a
// sort in the usual case.
std::vector<Evidence> sorted(std::vector<Evidence> evidence) {
    if (!std::is_sorted(evidence.begin(), evidence.end())) {
        std::sort(evidence.begin(), evidence.end());
    }
    evidence.erase(std::unique(evidence.begin(), evidence.end()), evidence.end());
    return evidence;
}

}  // namespace

// Expects unique ids, as the manifest reader ensures. `order_` keeps the manifest order, which the
// map, sorted by id, would lose.
ReportBuilder::ReportBuilder(const Manifest& manifest) {
    for (const Requirement& requirement : manifest.requirements) {
        order_.push_back(requirement.id);
        requirements_[requirement.id] = Stages{requirement.required_stages, {}, requirement.line};
    }
}

void ReportBuilder::add_file(std::string_view path, const TagScan& scan) {
    ++files_scanned_;
    for (const Tag& tag : scan.tags) {
        const auto found = requirements_.find(tag.requirement);
        if (found == requirements_.end()) {
            add_finding(Finding{finding_kind::kUndeclaredRequirement, std::string(path), tag.line,
                                "tag [" + tag.stage + "->" + tag.requirement +
                                    "] names requirement " + tag.requirement +
                                    ", which the manifest does not declare"});
            continue;
        }
        std::vector<Evidence>& evidence = found->second.evidence[tag.stage];
        // The same tag twice on one line counts once. Comparing with the last entry catches such
        // repeats early, and `sorted` removes the rest. A new list always gets its first entry
        // here, so a stage present in the map has evidence.
        if (evidence.empty() || evidence.back().line != tag.line || evidence.back().path != path) {
            evidence.push_back(Evidence{std::string(path), tag.line});
        }
    }
    for (const MalformedTag& bad : scan.malformed) {
        add_finding(Finding{finding_kind::kMalformedTag, std::string(path), bad.line,
                            "malformed tag " + bad.text + ": " + bad.reason});
    }
}

void ReportBuilder::add_finding(Finding finding) {
    findings_.push_back(std::move(finding));
}

Report ReportBuilder::finish() && {
    Report report;
    report.files_scanned = files_scanned_;
    for (const std::string& id : order_) {
        Stages& stages = requirements_.at(id);
        RequirementReport requirement{id, {}};
        for (const std::string& stage : stages.required) {
            // Taking the node out of the map leaves only stages that are not required for the loop
            // below, which lists them by name.
            auto node = stages.evidence.extract(stage);
            if (node.empty()) {
                // Points at the line of the requirement's id in the manifest, because no scanned
                // file is to blame.
                add_finding(Finding{finding_kind::kMissingEvidence, std::string(kManifestName),
                                    stages.line,
                                    "requirement " + id + " has no evidence for stage " + stage});
                requirement.stages.push_back(StageReport{stage, true, {}});
                continue;
            }
            requirement.stages.push_back(
                StageReport{stage, true, sorted(std::move(node.mapped()))});
        }
        for (auto& [stage, evidence] : stages.evidence) {
            requirement.stages.push_back(StageReport{stage, false, sorted(std::move(evidence))});
        }
        report.requirements.push_back(std::move(requirement));
    }
    // Sorting waits until here so that the missing-evidence findings just added are put in order
    // too; repeats then lie side by side for std::unique.
    std::sort(findings_.begin(), findings_.end());
    findings_.erase(std::unique(findings_.begin(), findings_.end()), findings_.end());
    report.findings = std::move(findings_);
    return report;
}

}  // namespace ferrule
