#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing. Arguments name
# further packages to install the same way (the benchmarks' peers). `--windows` adds the
# cross-compilers for Windows (mingw-w64 with POSIX threads), the GoogleTest sources they build
# and wine to run the result, in place of the clang tool set; `--bazel` adds Bazel and the rule
# sets its own tools need.
set -euo pipefail

# What configuring the project and building the suite need.
packages=(
  cmake ninja-build g++ git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libtomlplusplus-dev libxml2-utils clang-format
)
# The rest of the tool set the test command uses (the clang builds, fuzzing), unless --suite asks
# for only what the suite needs; benchmark-only packages with --bench; the Windows build's tools
# with --windows.
case "${1:-}" in
  --suite) shift ;;
  --windows)
    packages+=(googletest g++-mingw-w64-x86-64-posix wine wine64)
    shift
    ;;
  --bench)
    packages+=(clang-16 libfuzzer-16-dev libclang-rt-16-dev libxml2-dev ripgrep)
    shift
    ;;
  --bazel)
    packages+=(bazel-bootstrap bazel-rules-java bazel-platforms)
    shift
    ;;
  *) packages+=(clang-16 libfuzzer-16-dev libclang-rt-16-dev libxml2-dev) ;;
esac
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "setup: missing packages ${missing[*]}; install them as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" install -y --no-install-recommends "${missing[@]}" ||
  { "${apt_get[@]}" update && "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}"; }
