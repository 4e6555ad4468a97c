#!/usr/bin/env bash
# Runs a suite executable of the project under Bazel's test runner, split into three shards, and
# checks the protocol from Bazel's side: Bazel reports the target as passed, each shard's test.xml
# is the harness's own document (valid against the JUnit schema) with that shard's tests, and the
# shards together ran each test exactly once.
#
# The workspace is made anew in a temporary folder. Bazel runs offline here: the repositories its
# own tools name are given from the Debian packages (rules_java, platforms) or from small local
# stand-ins written below (the C++ rules as Bazel's built-in ones, a coverage tool that is never
# run), since the packaged versions of those do not fit this Bazel.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
trap 'bazel --output_user_root="$work/output" shutdown >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

cmake --preset default >/dev/null
nice cmake --build --preset default --target fixture_suite

# The tests the target runs: the fixture suite's passing ones.
tests=(passes integration_passes prints::to_both_streams should_fail::and_fails
  should_fail::with_text_and_fails_with_it escaping::prints_control_bytes ignored_with_message
  ignored_without_message)

workspace=$work/workspace
mkdir -p "$workspace" "$work/rules_cc/cc" "$work/coverage_tools"
cp build/default/selftest/fixture_suite/fixture_suite "$workspace/"
touch "$workspace/WORKSPACE" "$work/rules_cc/WORKSPACE" "$work/rules_cc/cc/BUILD" \
  "$work/coverage_tools/WORKSPACE"
{
  echo '#!/usr/bin/env bash'
  printf 'exec "$(dirname "$0")/fixture_suite" --exact'
  printf ' %q' "${tests[@]}"
  echo
} >"$workspace/run_suite.sh"
chmod +x "$workspace/run_suite.sh"
# This Bazel sets no BAZEL_TEST of its own; the target says that it runs under Bazel.
cat >"$workspace/BUILD" <<'EOF'
sh_test(
    name = "suite",
    srcs = ["run_suite.sh"],
    data = ["fixture_suite"],
    env = {"BAZEL_TEST": "1"},
    shard_count = 3,
)
EOF
cat >"$work/rules_cc/cc/defs.bzl" <<'EOF'
cc_binary = native.cc_binary
cc_library = native.cc_library
cc_test = native.cc_test
cc_proto_library = native.cc_proto_library
cc_toolchain = native.cc_toolchain
cc_toolchain_suite = native.cc_toolchain_suite
objc_library = native.objc_library
EOF
printf '#!/bin/sh\nexit 0\n' >"$work/coverage_tools/never_run.sh"
chmod +x "$work/coverage_tools/never_run.sh"
cat >"$work/coverage_tools/BUILD" <<'EOF'
sh_binary(name = "coverage_report_generator", srcs = ["never_run.sh"],
          visibility = ["//visibility:public"])
filegroup(name = "lcov_merger", srcs = ["never_run.sh"], visibility = ["//visibility:public"])
EOF

bazel_test() {
  (cd "$workspace" && bazel --output_user_root="$work/output" test //:suite \
    --override_repository=rules_cc="$work/rules_cc" \
    --override_repository=rules_java=/usr/share/bazel/rules/java \
    --override_repository=platforms=/usr/share/bazel/platforms \
    --override_repository=remote_coverage_tools="$work/coverage_tools" \
    --test_output=errors "$@")
}

bazel_test | tee "$work/bazel.txt"
grep -Eq '^//:suite +PASSED' "$work/bazel.txt" || { echo "bazel: //:suite not reported as passed" >&2; exit 1; }

# The test cases of a JUnit document, one "class name.name" per line, sorted.
test_cases() {
  python3 -c '
import sys
import xml.etree.ElementTree as tree
for case in tree.parse(sys.argv[1]).iter("testcase"):
    print(case.get("classname") + "." + case.get("name"))
' "$1" | sort
}

# The suite's own document of a run of the tests, with the given settings.
local_document() {
  env TEST_ALLOW_UNSTABLE=1 "$@" build/default/selftest/fixture_suite/fixture_suite \
    -Z unstable-options --format junit --exact "${tests[@]}" >"$work/local.xml" || true
  echo "$work/local.xml"
}

# The JUnit schema from the test data, as the tests take it (TESTDATA_DIR, by default beside the
# repository); without it the documents are only checked to be well-formed, and the script says so.
schema=${TESTDATA_DIR:-$root/../shared/testdata}/junit-10.xsd
schema_check=(--schema "$schema")
if [ ! -f "$schema" ]; then
  echo "bazel: the JUnit schema is not at $schema: the shards' documents are only checked to be well-formed"
  schema_check=()
fi

logs=$(cd "$workspace" && bazel --output_user_root="$work/output" info bazel-testlogs 2>/dev/null)
for shard in 1 2 3; do
  document=$logs/suite/shard_${shard}_of_3/test.xml
  xmllint --noout "${schema_check[@]}" "$document"
  # The harness's own document, not one Bazel made up from the log.
  grep -q '<testsuites><testsuite name="test" package="test"' "$document" ||
    { echo "bazel: shard $shard's test.xml is not the suite's document" >&2; exit 1; }
  test_cases "$document" >"$work/ran_$shard"
  test_cases "$(local_document TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=$((shard - 1)))" \
    >"$work/expected_$shard"
  diff -u "$work/expected_$shard" "$work/ran_$shard" ||
    { echo "bazel: shard $shard ran other tests than its own" >&2; exit 1; }
done
cat "$work"/ran_? | sort >"$work/ran_all"
test_cases "$(local_document)" | diff -u - "$work/ran_all" ||
  { echo "bazel: the shards together did not run each test once" >&2; exit 1; }

# A Bazel that checks sharding support fails a target whose runner does not touch the status file.
if (cd "$workspace" && bazel --output_user_root="$work/output" help test 2>/dev/null) |
  grep -q -- '--\[no\]incompatible_check_sharding_support'; then
  bazel_test --incompatible_check_sharding_support --nocache_test_results
else
  echo "bazel: this Bazel has no --incompatible_check_sharding_support; the status file is checked by the end-to-end tests"
fi
echo "bazel: 3 shards passed, each with its own tests, together each test once"
