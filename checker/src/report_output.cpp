/*
 * Renders a finished Report as indented JSON or as a readable summary, in the order the report
 * already has. The JSON is put together by hand: names, paths and messages go through the JSON
 * string functions, and each loop takes care of its own commas and line breaks. The summary passes
 * paths and finding messages through plain_text, since it may be shown on a terminal.
 */
#include "report_output.hpp"

#include "json_text.hpp"
#include "plain_text.hpp"

namespace ferrule {
namespace {

// A place for the readable summary; the path is made safe for a terminal.
std::string location(const std::string& path, std::size_t line) {
    const std::string shown = plain_text(path);
    return line == 0 ? shown : shown + ":" + std::to_string(line);
}

// Only adds an "s", which suits the nouns used here: "1 file", "0 files", "2 findings".
std::string plural(std::size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Writes one member of the "stages" object, ending with a line break. JSON allows no trailing
// comma, so the caller says with `last` whether another stage follows.
void append_stage(std::string& out, const StageReport& stage, bool last) {
    out += "        " + json_string(stage.name) + ": {\n";
    out += std::string("          \"required\": ") + (stage.required ? "true" : "false") + ",\n";
    out += "          \"evidence\": [";
    for (std::size_t i = 0; i < stage.evidence.size(); ++i) {
        const Evidence& evidence = stage.evidence[i];
        // The separator goes before each entry: a line break for the first, a comma and a line
        // break for the others. This way no entry needs to know whether it is the last.
        out += i == 0 ? "\n" : ",\n";
        out += "            {\"path\": ";
        append_json_string(out, evidence.path);
        out += ", \"line\": ";
        out += std::to_string(evidence.line);
        out += "}";
    }
    // Without evidence the bracket closes on the same line, giving "evidence": [].
    out += stage.evidence.empty() ? "]\n" : "\n          ]\n";
    out += last ? "        }\n" : "        },\n";
}

}  // namespace

std::string render_json_report(const Report& report) {
    std::string out = "{\n  \"requirements\": [";
    for (std::size_t r = 0; r < report.requirements.size(); ++r) {
        const RequirementReport& requirement = report.requirements[r];
        out += r == 0 ? "\n" : ",\n";
        out += "    {\n      \"id\": " + json_string(requirement.id) + ",\n      \"stages\": {";
        for (std::size_t s = 0; s < requirement.stages.size(); ++s) {
            // Only the first stage needs a line break before it, because append_stage ends each
            // one with its own.
            out += s == 0 ? "\n" : "";
            append_stage(out, requirement.stages[s], s + 1 == requirement.stages.size());
        }
        // With no stages the brace closes at once as {}; otherwise it stands on a line of its own,
        // indented like "stages".
        out += requirement.stages.empty() ? "}\n    }" : "      }\n    }";
    }
    out += report.requirements.empty() ? "],\n" : "\n  ],\n";
    out += "  \"findings\": [";
    for (std::size_t f = 0; f < report.findings.size(); ++f) {
        const Finding& finding = report.findings[f];
        out += f == 0 ? "\n" : ",\n";
        out += "    {\"kind\": ";
        append_json_string(out, finding.kind);
        out += ", \"path\": ";
        append_json_string(out, finding.path);
        out += ", \"line\": ";
        out += std::to_string(finding.line);
        out += ", \"message\": ";
        append_json_string(out, finding.message);
        out += "}";
    }
    out += report.findings.empty() ? "],\n" : "\n  ],\n";
    out += "  \"files_scanned\": " + std::to_string(report.files_scanned) + "\n}\n";
    return out;
}

std::string render_text_report(const Report& report) {
    std::string out;
    for (const RequirementReport& requirement : report.requirements) {
        out += "requirement " + requirement.id + "\n";
        for (const StageReport& stage : requirement.stages) {
            // Stages that have evidence but are not in the manifest's list are marked, so they are
            // not mistaken for demands.
            out += "  " + stage.name + (stage.required ? "" : " (not required)") + ":";
            if (stage.evidence.empty()) {
                out += " no evidence";
            }
            for (const Evidence& evidence : stage.evidence) {
                out += " " + location(evidence.path, evidence.line);
            }
            out += "\n";
        }
    }
    for (const Finding& finding : report.findings) {
        out += "finding[" + finding.kind + "] " + location(finding.path, finding.line) + ": " +
               plain_text(finding.message) + "\n";
    }
    // Printed even for an empty report, which gives "checked 0 files: 0 requirements, 0 findings".
    out += "checked " + plural(report.files_scanned, "file") + ": " +
           plural(report.requirements.size(), "requirement") + ", " +
           plural(report.findings.size(), "finding") + "\n";
    return out;
}

}  // namespace ferrule
