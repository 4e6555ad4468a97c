#!/bin/sh
# Lets the ignored tree contribute a finding under the default strategy, among findings that do
# not count: paths that only resemble the ignored tree, paths that are no text, no path at all.
. "$(dirname "$0")/common.sh"
standard_report() {
    printf '%s\n' '{"requirements": [{"stages": {"impl": {"evidence": [{"path": "CMakeLists.txt"}]}}}],' \
        '"findings": [{"path": "build"}, {"path": "BUILD/x.c"}, {"path": 7}, {"kind": "x"}, "text",' \
        '{"path": ["build/list"]}, {"path": "build/vendored.c"}]}'
}
answer "$@"
