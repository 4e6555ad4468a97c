#!/bin/sh
# Writes bytes that are not UTF-8: on both streams before the report by default, inside a text of
# the report with "off", only on standard error for overlapping roots, and in and around the
# manifest error.
. "$(dirname "$0")/common.sh"
standard_report() {
    printf '\377{}'
    printf 'caf\351\n' >&2
}
off_report() {
    printf '{"findings": [{"path": "build/\377"}]}'
}
overlap_report() {
    printf '{"requirements": [{"stages": {"impl": {"evidence": [{"path": "src/lib.rs"}]}}}]}'
    printf '\300\257\n' >&2
}
unknown_strategy() {
    printf 'manifest_error \355\240\200\n'
    printf "git 'track\342\202" >&2
    exit 2
}
answer "$@"
