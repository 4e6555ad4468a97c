#pragma once

#include <string>

#include "report.hpp"

namespace ferrule {

// The report as one JSON document:
//
//   {
//     "requirements": [
//       {"id": "REQ-A", "stages": {"impl": {"required": true,
//                                           "evidence": [{"path": "src/a.c", "line": 3}]}}}
//     ],
//     "findings": [
//       {"kind": "malformed_tag", "path": "docs/a.md", "line": 7, "message": "..."}
//     ],
//     "files_scanned": 12
//   }
std::string render_json_report(const Report& report);

// The report as a readable summary: each requirement with its stages and evidence, then the
// findings, then a closing count.
std::string render_text_report(const Report& report);

}  // namespace ferrule
