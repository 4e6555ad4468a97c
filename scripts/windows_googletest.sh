#!/usr/bin/env bash
# Cross-builds GoogleTest and GoogleMock for Windows from the sources Debian's googletest package
# ships (/usr/src/googletest), with the project's mingw-w64 toolchain, and installs them into
# build/windows-deps, where the `windows` preset finds them. Does nothing when that prefix already
# holds them; `--force` builds them again.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$PWD/build/windows-deps
if [ "${1:-}" != "--force" ] && [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  exit 0
fi
work=$PWD/build/windows-deps-build
rm -rf "$work" "$prefix"
# Static libraries, linked into statically linked test programs; gtest's own threads use the
# toolchain's POSIX thread layer.
cmake -S /usr/src/googletest -B "$work" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF >/dev/null
nice cmake --build "$work"
cmake --install "$work" >/dev/null
rm -rf "$work"
