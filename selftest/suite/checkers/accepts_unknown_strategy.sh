#!/bin/sh
# Names the unknown strategy as a manifest error but ends with code 0.
. "$(dirname "$0")/common.sh"
unknown_strategy() {
    printf '%s\n' "error[manifest_error]: unknown git strategy: git 'tracked'"
    exit 0
}
answer "$@"
