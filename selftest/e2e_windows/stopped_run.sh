#!/usr/bin/env bash
# A run of the fixture suite built for Windows, stopped by a console control event while a test's
# child runs: the JUnit document must be ended, the process must end as the event ends a process,
# and the child must be gone. The suite runs inside a pseudo-terminal (`script`), where wine gives
# it a console that the event can reach.
#
#   stopped_run.sh INT|TERM FIXTURE_SUITE EMULATOR...
#
# Exits 77 (skipped) when the system cannot send the event.
set -euo pipefail
name=$1
fixture=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export TEST_ALLOW_UNSTABLE=1 FIXTURE_STOP_SIGNAL=$name FIXTURE_CHILD_ID_FILE=$work/child-id
unset TERM MSYSCON BACKTRACE TEST_THREADS TEST_JUNIT_FILE TEST_JSON_FILE
status=0
script -qec "$* '$fixture' -Z unstable-options --format junit --test-threads 1 \
--include-ignored --exact passes stops_its_own_run >'$work/out.xml' 2>'$work/err.txt'" \
  /dev/null </dev/null >/dev/null || status=$?

if grep -q "cannot send the console event" "$work/out.xml"; then
  echo "skipped: the system could not send the event:" >&2
  grep -o "cannot send the console event: [0-9]*" "$work/out.xml" >&2
  exit 77
fi

expected='<?xml version="1.0" encoding="UTF-8"?><testsuites><testsuite name="test" package="test" id="0" errors="0" failures="0" tests="2" skipped="0" ><testcase classname="toplevel" name="passes" time="0"/><system-out/><system-err>run stopped by SIG'$name'</system-err></testsuite></testsuites>'
failed=0
if [ "$(cat "$work/out.xml")" != "$expected" ]; then
  echo "report differs:" >&2
  diff <(echo "$expected") "$work/out.xml" >&2 || true
  failed=1
fi
# 0xC000013A, as wine hands a Windows exit code to the host: its lowest byte.
if [ "$status" -ne 58 ]; then
  echo "exit status $status, expected 58 (0xC000013A)" >&2
  failed=1
fi
# The child runs this suite with `--include-ignored --exact stops_its_own_run`.
for _ in $(seq 100); do
  pgrep -f -- "--include-ignored --exact stops_its_own_run\$" >/dev/null || break
  sleep 0.1
done
if pgrep -f -- "--include-ignored --exact stops_its_own_run\$" >/dev/null; then
  echo "the test's child runs on" >&2
  failed=1
fi
exit "$failed"
