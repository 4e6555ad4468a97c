#!/bin/sh
# Reports "findings" as null under the default strategy and as an empty list with "off".
. "$(dirname "$0")/common.sh"
standard_report() {
    printf '%s\n' '{"requirements": [{"stages": {"impl": {"evidence": [{"path": "CMakeLists.txt"}]}}}],' \
        '"findings": null}'
}
off_report() {
    printf '%s\n' '{"findings": []}'
}
answer "$@"
