#!/bin/sh
# Reports required stages without an evidence list.
. "$(dirname "$0")/common.sh"
standard_report() {
    printf '%s\n' '{"requirements": [{"stages": {"impl": {"required": true}}}], "findings": []}'
}
overlap_report() {
    printf '%s\n' '{"requirements": [{"stages": {"impl": {"required": true}}}], "findings": []}'
}
answer "$@"
