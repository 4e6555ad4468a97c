#!/bin/sh
# Records the tag below both overlapping roots once per root, and ends with code 1.
. "$(dirname "$0")/common.sh"
overlap_report() {
    printf '%s\n' '{"requirements": [{"stages": {"impl": {"evidence": [{"path": "src/lib.rs", "line": 1},' \
        '{"path": "./src/lib.rs", "line": 1}]}}}], "findings": []}'
    exit 1
}
answer "$@"
