#!/bin/sh
# Reports the root's tag at a path under the ignored tree.
. "$(dirname "$0")/common.sh"
standard_report() {
    printf '%s\n' '{"requirements": [{"stages": {"impl": {"evidence": [{"path": "build/junk.md"}]}}}],' \
        '"findings": []}'
}
answer "$@"
