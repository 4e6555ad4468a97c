// The places of the checker's report document that the scenarios read. Lookups never fail: a
// missing member or element yields null, and the scenarios' own checks judge what was found.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "json/value.hpp"

namespace scan_enumeration {

// The "path" texts of the top-level "findings", in report order; findings without a text "path"
// are passed over. A document without a "findings" list ends the test with "findings array".
std::vector<std::string> finding_paths(const json::Value& document);

// "requirements"[0]."stages"."impl"."evidence" as a list; absent when that is not a list.
std::optional<std::span<const json::Value>> evidence_list(const json::Value& document);

// The "path" of the first evidence entry; null when any step of the way is missing.
const json::Value& first_evidence_path(const json::Value& document);

}  // namespace scan_enumeration
