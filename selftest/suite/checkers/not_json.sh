#!/bin/sh
# Prints text around or instead of the report: trailing text after the document by default, plain
# text with "off", only JSON whitespace after the document for overlapping roots, and the
# manifest error split across both streams.
. "$(dirname "$0")/common.sh"
standard_report() {
    printf '{"findings": []}\nx'
}
off_report() {
    printf 'all good\n'
}
overlap_report() {
    printf '{"requirements": [{"stages": {"impl": {"evidence": [{"path": "src/lib.rs"}]}}}]}\n \t\r\n'
    exit 1
}
unknown_strategy() {
    printf 'manifest_'
    printf "error: git 'tracked'\n" >&2
    exit 2
}
answer "$@"
