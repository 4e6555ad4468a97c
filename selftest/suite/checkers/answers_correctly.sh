#!/bin/sh
# Answers every scenario as a correct checker would.
. "$(dirname "$0")/common.sh"
answer "$@"
