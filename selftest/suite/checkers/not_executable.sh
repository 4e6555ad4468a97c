#!/bin/sh
# A correct stand-in that lacks the permission to be executed.
. "$(dirname "$0")/common.sh"
answer "$@"
