#!/bin/sh
# Stays out of the ignored tree even with the strategy "off"; two findings only resemble it.
. "$(dirname "$0")/common.sh"
off_report() {
    printf '%s\n' '{"findings": [{"path": "build"}, {"path": "Build/junk.md"}, {"path": "CMakeLists.txt"}]}'
}
answer "$@"
